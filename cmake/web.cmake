# Building the browser show with Debian's emscripten (3.1.6, clang 14) and its prebuilt frozen
# cache: cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/web.cmake. Its minifier runs under
# node and needs Debian's node-acorn, found through NODE_PATH=/usr/share/nodejs
# (scripts/web-build sets it).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# -O2 rather than -O3: hardly slower here, and a smaller module to download.
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
