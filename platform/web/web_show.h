#pragma once
// The show's lifetime in the page, between web_main.cpp, which runs it, and the services.

// The canvas the show draws on (page's canvas#show).
constexpr char showCanvas[] = "#show";

// Makes the WebGL2 context on the canvas current and opens the fixed-function layer on it: 1, or
// 0 when the browser gives no such context.
int openShowContext();

// Runs frame once per animation frame until stopShow.
void runShow(void (*frame)());

// Escape counts from now on, in the page's window.
void watchEscape();

// No frame runs after this: the animation frames are cancelled and the layer closed. Does
// nothing when the show is not running.
void stopShow();
