#pragma once
// Where the show's data files are found. The show names them data/<name>, relative to a root:
// the current directory when it holds a data/ folder, so that a viewer can play the show with
// files of their own; otherwise the folder beside the executable when that holds data/ (a
// build run in place, also through a symlink); otherwise the installed data, found relative to
// the executable so that one binary works under any prefix.
#include <cstdio>
#include <string>

// Opens path for reading ("rb"), relative to the root; an absolute path is taken as it is.
// Null on failure, after one line on standard error naming the file, the folder it was looked
// for in, and the reason.
std::FILE* openDataFile(const char* path);

// path as another program or library must open it: relative to the root, or absolute.
std::string dataFilePath(const char* path);
