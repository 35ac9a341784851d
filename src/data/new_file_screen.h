#pragma once
void showNewFileScreen();
