// Writes the pictures of the demo's harbour, archipelago and shifting cave
// into a project folder:
//   tarnwell-demo-art-world DIR

#include "WorldArt.h"

#include <exception>
#include <iostream>
#include <string>

using namespace tarnwell::demoart;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: tarnwell-demo-art-world DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        WorldChipSetArt().SavePng(dir + "/ChipSet/WorldTiles.png");
        CaveChipSetArt().SavePng(dir + "/ChipSet/CaveTiles.png");
        WorldPeopleArt().SavePng(dir + "/CharSet/WorldPeople.png");
        WorldVehiclesArt().SavePng(dir + "/CharSet/WorldVehicles.png");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tarnwell-demo-art-world: " << error.what() << "\n";
        return 1;
    }
}
