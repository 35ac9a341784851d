#pragma once
void showLoadScreen();
