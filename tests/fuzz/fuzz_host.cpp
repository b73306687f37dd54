// The fuzzers are a host of their own: they draw nothing, but the text code that links with the
// font loader asks its host for the picture's size.
#include "platform/show_services.h"

// The loaders are handed absolute paths: no data root is looked for.
std::string platformExecutableFolder() { return {}; }
const char* platformProgramName() { return "fuzz"; }

void platformPictureSize(int* width, int* height) {
    *width = pictureWidth;
    *height = pictureHeight;
}
