// The system log: one message per call on stderr behind the prefix "KubPlayer: ".
#pragma once

// Writes text verbatim (never as a format) followed by a line end; a null text logs nothing.
void SystemLog(const char* text);
