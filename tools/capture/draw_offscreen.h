#pragma once
// The offscreen host around one piece of a capture's drawing.
#include <functional>

// Opens the offscreen host at scale, runs draw with its context current and closes it again:
// draw's result, or 0 after saying why on standard error when the host cannot be opened.
int drawOffscreen(int scale, const std::function<int()>& draw);
