// Writes the demo game's pictures into a project folder:
//   tarnwell-demo-art DIR
// Every picture is drawn in code (see Art.h), so the demo owes its look to
// no one else's art.

#include "Art.h"

#include <exception>
#include <iostream>
#include <string>

using namespace tarnwell::demoart;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: tarnwell-demo-art DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        SystemArt().SavePng(dir + "/System/DemoSystem.png");
        TitleArt().SavePng(dir + "/Title/DemoTitle.png");
        ChipSetArt().SavePng(dir + "/ChipSet/DemoTiles.png");
        CharSetArt().SavePng(dir + "/CharSet/DemoHero.png");
        FaceSetArt().SavePng(dir + "/FaceSet/DemoFaces.png");
        PanoramaArt().SavePng(dir + "/Panorama/DemoSky.png");
        SignArt().SavePng(dir + "/Picture/DemoSign.png");
        SparkArt().SavePng(dir + "/Battle/DemoSpark.png");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tarnwell-demo-art: " << error.what() << "\n";
        return 1;
    }
}
