#pragma once
// Shared by the tests that draw the game's screens headless and check them by colour. With
// RB_MENU_PICTURES set to a folder, each frame is also written there as <name>.png to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace rb::game::test {

// The baked art's folder, loaded; none when it is not there, which fails the test: the game
// tests build the art first, so a missing atlas is a broken bake, not a reason to skip.
inline std::optional<std::string> LoadBakedAtlases(const std::string& probe = "ui.json") {
    const std::string atlases = std::string(RB_BUILD_ASSET_DIR) + "/atlases";
    if (!std::filesystem::exists(atlases + "/" + probe)) {
        ADD_FAILURE() << "the art is not baked: no " << atlases << "/" << probe;
        return std::nullopt;
    }
    AtlasLibrary::Get().LoadFolder(atlases);
    AtlasLibrary::Get().ForgetMissingRegions();
    return atlases;
}

// Every picture the drawn scene asked for exists in the baked art.
inline void ExpectNoMissingPictures() {
    std::string names;
    for (const std::string& n : AtlasLibrary::Get().MissingRegions()) names += " '" + n + "'";
    EXPECT_TRUE(names.empty()) << "pictures the baked art lacks:" << names;
}

inline Image CaptureFrame(const RenderSystem& render, const std::string& name) {
    ExpectNoMissingPictures();
    auto frame = render.Capture();
    EXPECT_TRUE(frame) << "no frame drawn for " << name;
    if (!frame) return Image(1, 1);
    if (const char* dir = std::getenv("RB_MENU_PICTURES")) {
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(frame->SavePng((std::filesystem::path(dir) / (name + ".png")).string(), error)) << error;
    }
    return *frame;
}

}  // namespace rb::game::test
