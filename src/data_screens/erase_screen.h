#pragma once
void showEraseScreen();
