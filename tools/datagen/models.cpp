#include "tools/datagen/generators.h"
#include "tools/datagen/model_makers.h"

namespace {

struct ModelFile {
    const char* name;
    Mesh (*make)();
};

const ModelFile modelFiles[] = {
    {"tree.mod",  makeTreeModel},
    {"horse.mod", makeHorseModel},
    {"rock2.mod", makeRock2Model},
    {"rock3.mod", makeRock3Model},
};

}  // namespace

int writeModels(const std::string& dir) {
    for (const ModelFile& file : modelFiles) {
        if (!writeModelFile(dir + "/" + file.name, file.make())) return 0;
    }
    return 1;
}
