/*
 * Writes the four model files: each table entry's maker builds its mesh, which is saved under dir
 * at the entry's path, stopping with 0 at the first file that fails.
 */
#include "tools/datagen/generators.h"
#include "tools/datagen/model_makers.h"

namespace {

struct ModelFile {
    const char* path;  // as the show opens it
    Mesh (*make)();
};

const ModelFile modelFiles[] = {
    {treeMod,  makeTreeModel},
    {horseMod, makeHorseModel},
    {rock2Mod, makeRock2Model},
    {rock3Mod, makeRock3Model},
};

}  // namespace

int writeModels(const std::string& dir) {
    for (const ModelFile& file : modelFiles) {
        if (!writeModelFile(dataFileIn(dir, file.path), file.make())) return 0;
    }
    return 1;
}
