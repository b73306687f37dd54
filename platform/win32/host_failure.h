#pragma once
// The reason that platformFailureReason() gives for the Windows host's latest failure.

// Keeps text (a string literal, or text that lives as long as the process) as the reason.
void setHostFailure(const char* text);
// Keeps a Win32 call's name with the system's own message for GetLastError().
void setHostFailureFromLastError(const char* call);
