#pragma once
void showEditorScreen();
