// The player's modal windows: a message with OK (alert), a question with OK and Cancel (confirm), and the settings
// dialog. The handle is the window; controls are addressed by small indexes (-1 the window's title or, for a value
// of the settings dialog, its selected row). A modal run answers 1 for OK, 0 for Cancel and -1001 when it was
// aborted (the alert's cancel key, the settings window's close box).
//
// Settings indexes: 0..11 the button of each command row, 12 swap the left stick's button, 13 force feedback,
// 14 hardware renderer, 15 turbo, 16 selection, 17 ray picking, 18 mipmaps, 19 eye separation slider (0..16),
// 20 convergence slider (0..18), 21 the version (text only).
#pragma once

#include <cstdint>

// Settings flags: a game pad may be configured; the page defines the game pad's buttons.
constexpr int kConfigGamePad = 1;
constexpr int kConfigPageButtons = 2;

void* CreateAlertWindow();
void* CreateConfirmWindow();
void* CreateConfigWindow(int flags);

// Alert and confirm: value index 0 shows the localized string of that number; text -1 the title, 0 the message.
void SetAlertValue(void* window, int index, int value);
void SetConfirmValue(void* window, int index, int value);
void SetConfigValue(void* window, int index, int value);
void SetAlertText(void* window, int index, const char* text);
void SetConfirmText(void* window, int index, const char* text);
void SetConfigText(void* window, int index, const char* text); // -1 appends the version to the title
int GetConfigValue(void* window, int index);                   // 0 for an index it does not read

// Runs the window modally. The settings dialog calls poll on each turn (when given): a button number other than -1
// is assigned to the selected row.
int ShowAlertWindow(void* window);
int ShowConfirmWindow(void* window);
int ShowConfigWindow(void* window, int (*poll)());

// Closes the window and frees the handle; null does nothing.
void RemoveAlertWindow(void* window);
void RemoveConfirmWindow(void* window);
void RemoveConfigWindow(void* window);
