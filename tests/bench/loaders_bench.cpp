// Load times of the show's resource formats, each beside a plain read of the same bytes (the
// floor a loader cannot beat). Files are made here and sit in the page cache, so the figures
// are parsing, allocation and upload, not disk. Texture uploads run on the offscreen host.
// Times and throughputs are wall-clock: a part's load lag is what the viewer waits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "resources/font.h"
#include "resources/model.h"
#include "resources/textures.h"
#include "support/scratch_dir.h"
#include "support/test_files.h"

namespace {

constexpr int benchSlot = 1;

struct BenchFile {
    const char* path;
    size_t size;
};

// 5000 faces over a strip of 5002 vertices, face i on vertices i, i + 1 and i + 2.
Bytes stripModel() {
    std::vector<Vec3> vertices;
    for (int i = 0; i < 5002; ++i) vertices.push_back({i * 0.5f, static_cast<float>(i % 2), 0});
    std::vector<ModelFace> faces;
    for (uint16_t i = 0; i < 5000; ++i) {
        faces.push_back({{i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)},
                         {0, 0.5f, 1},
                         {1, 0, 1}});
    }
    return modelFile(vertices, faces);
}

Rgb noiseAt(int x, int y) {
    const unsigned h = static_cast<unsigned>(x * 73856093 ^ y * 19349663);
    return {static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8),
            static_cast<unsigned char>(h >> 16)};
}

void countBytes(benchmark::State& state, const BenchFile& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size);
    state.SetLabel(std::to_string(file.size) + " bytes");
}

void readBytes(benchmark::State& state, BenchFile file) {
    std::vector<unsigned char> buffer(file.size);
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.path, "rb");
        if (!in || std::fread(buffer.data(), 1, file.size, in) != file.size) {
            state.SkipWithError("cannot read the file");
            break;
        }
        std::fclose(in);
        benchmark::DoNotOptimize(buffer.data());
    }
    countBytes(state, file);
}

void loadBitmapBench(benchmark::State& state, BenchFile file) {
    for (auto _ : state) {
        BitmapImage image;
        if (!loadBitmap(file.path, &image)) {
            state.SkipWithError("loadBitmap failed");
            break;
        }
        benchmark::DoNotOptimize(image.pixels);
        std::free(image.pixels);
    }
    countBytes(state, file);
}

// The whole of a part's texture load: read, mipmaps built by GLU, upload.
void loadTextureBench(benchmark::State& state, BenchFile file) {
    for (auto _ : state) {
        if (!loadTexture(file.path, benchSlot)) {
            state.SkipWithError("loadTexture failed");
            break;
        }
        deleteTexture(benchSlot);
    }
    countBytes(state, file);
}

void loadFontBench(benchmark::State& state, BenchFile file) {
    for (auto _ : state) {
        if (!loadFont(file.path, benchSlot)) {
            state.SkipWithError("loadFont failed");
            break;
        }
        deleteTexture(benchSlot);
    }
    countBytes(state, file);
}

void loadModelBench(benchmark::State& state, BenchFile file) {
    for (auto _ : state) {
        MeshModel* model = loadModel(file.path);
        if (!model) {
            state.SkipWithError("loadModel failed");
            break;
        }
        benchmark::DoNotOptimize(model->faces);
        freeModel(model);
    }
    countBytes(state, file);
}

BenchFile written(const ScratchDir& dir, const char* path, const Bytes& bytes) {
    dir.write(path, bytes);
    return {path, bytes.size()};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!offscreenOpen()) {
        std::fprintf(stderr, "no offscreen OpenGL context (EGL surfaceless on Mesa)\n");
        return 1;
    }
    const ScratchDir dir;
    BitmapFields header;
    header.width = 512;
    header.height = 512;
    const BenchFile picture = written(dir, "data/picture.bmp", bitmapFile(header, noiseAt));
    const BenchFile atlas = written(dir, "data/font.sff", standardFontFile());
    const BenchFile strip = written(dir, "data/strip.mod", stripModel());

    struct Row {
        const char* name;
        void (*run)(benchmark::State&, BenchFile);
        BenchFile file;
    };
    const Row rows[] = {
        {"bitmap 512x512/read bytes",   readBytes,        picture},
        {"bitmap 512x512/loadBitmap",   loadBitmapBench,  picture},
        {"bitmap 512x512/loadTexture",  loadTextureBench, picture},
        {"font 256x128/read bytes",     readBytes,        atlas},
        {"font 256x128/loadFont",       loadFontBench,    atlas},
        {"model 5000 faces/read bytes", readBytes,        strip},
        {"model 5000 faces/loadModel",  loadModelBench,   strip},
    };
    for (const Row& row : rows) {
        benchmark::RegisterBenchmark(row.name, row.run, row.file)->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    offscreenClose();
    return 0;
}
