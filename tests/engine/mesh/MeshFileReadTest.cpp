// The mesh file reader's quick road gives what the JSON reading gives, on
// every shipped mesh file and on the forms it hands back to the full reader.

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/NearMisses.h"
#include "engine/mesh/MeshIO.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

template <class T>
std::string Bits(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// Everything a mesh holds, floats bit for bit; or the error.
std::string Describe(const std::shared_ptr<Mesh>& m, const std::string& error) {
    if (!m) return "error: " + error;
    std::string d = m->name + "|" + Bits(m->vertices) + "|" + Bits(m->normals) + "|" + Bits(m->uv) + "|" +
                    Bits(m->colors) + "|";
    for (int32_t s = 0; s < m->subMeshCount(); ++s) d += Bits(m->GetTriangles(s)) + "/";
    const Bounds& b = m->bounds();
    d += Bits(std::vector<glm::vec3>{b.center, b.extents});
    return d;
}

// What the JSON library's reading of the file makes of it.
std::string ThroughJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
        j = Json::parse(ss.str());
    } catch (const std::exception& e) {
        return "error: " + file.string() + ": not JSON: " + e.what();
    }
    try {
        auto m = MeshIO::FromJson(j);
        if (m->name.empty()) m->name = file.stem().string();
        return Describe(m, "");
    } catch (const std::exception& e) {
        return "error: " + file.string() + ": " + e.what();
    }
}

std::string Loaded(const fs::path& file) {
    std::string error;
    auto m = MeshIO::LoadFile(file, error);
    return Describe(m, error);
}

}  // namespace

TEST(MeshFileRead, EveryShippedMeshReadsAsTheJsonReadingGivesIt) {
    const fs::path meshes = fs::path(STATION_INSTALL_DIR) / "Resources" / "Meshes";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(meshes)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        ++files;
        EXPECT_EQ(Loaded(e.path()), ThroughJson(e.path())) << e.path();
    }
    EXPECT_GT(files, 100);
}

TEST(MeshFileRead, OtherFormsAndFaultsReadAsTheJsonReadingGivesThem) {
    const fs::path dir = fs::temp_directory_path() / ("mesh-read-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const char* cases[] = {
        // integers, signs, exponents, a negative zero of each kind
        R"({"vertices": [[0, -0, 1], [-0.0, 1e2, 2.5E-3], [1, 0, 0]], "triangles": [0, 1, 2]})",
        // halfway between two doubles, subnormal, beyond 64-bit integers, beyond a float
        R"({"vertices": [[9007199254740993.0, 9007199254740995e0, 1e-310], [9223372036854775808, -9223372036854775809, 3.4028235677973366e38]]})",
        R"({"vertices": [[0.1, 1.5298985545086907e-07, -3.233578681945801]], "triangles": [-0, 0, 0]})",
        // doubles of more than 19 digits
        R"({"vertices": [[1.00000000000000011102230246251565404236316680908203125, 123456789012345678901234567890.0, 0]]})",
        R"({"name": "quad", "vertices": [[0,0,0],[1,0,0],[0,0,1],[1,0,1]], "uv": [[0,0],[1,0],[0,1],[1,1]],
            "colors": [[1, 0, 0], [0, 1, 0, 0.5], [0, 0, 1], [1, 1, 1, 1]], "subMeshes": [[0, 2, 1], [1, 2, 3]]})",
        R"({"vertices": [], "subMeshes": []})",
        R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "subMeshes": [[0,1,2]], "triangles": [7]})",
        // left to the full reader: hex colours, nulls, an escaped or UTF-8 name, unknown keys, duplicates
        R"({"vertices": [[0,0,0]], "colors": ["#FF000080"]})",
        R"({"vertices": [[0,0,0]], "normals": null})",
        R"({"name": "a\u0062", "vertices": [[0,0,0]]})",
        "{\"name\": \"\xe8\x88\xb9\", \"vertices\": [[0,0,0]]}",
        R"({"vertices": [[0,0,0]], "extra": {"a": [1, 2]}})",
        R"({"vertices": [[0,0,0]], "vertices": [[1,1,1]]})",
        "\xef\xbb\xbf{\"vertices\": [[0,0,0]]}",
        // faults, with the full reader's messages
        R"({"vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1, 2]})",
        R"({"vertices": [[0,0,0]], "triangles": [0, 0, -1]})",
        R"({"vertices": [[0,0,0]], "triangles": [0, 0.5, 0]})",
        R"({"vertices": [[0,0]]})",
        R"({"vertices": [[0,0,0]], "normals": [[0,1,0],[0,1,0]]})",
        R"({"vertices": [[0,0,01]]})",
        R"({"vertices": [[0,0,.5]]})",
        R"({"vertices": [[0,0,1e400]]})",
        R"({"vertices": [[0,0,0]],})",
        R"({"vertices": [[0,0,0]]} x)",
        R"({"name": "n"})",
        R"({})",
        "",
    };
    int i = 0;
    for (const char* text : cases) {
        const fs::path file = dir / ("case" + std::to_string(i++) + ".json");
        std::ofstream(file, std::ios::binary) << text;
        EXPECT_EQ(Loaded(file), ThroughJson(file)) << text;
    }
    fs::remove_all(dir);
}

// Every text one byte away from a small mesh file, valid or not, reads as
// the JSON reading gives it, mesh or error.
TEST(MeshFileRead, NearMissesReadAsTheJsonReadingGivesThem) {
    const fs::path file = fs::temp_directory_path() / ("mesh-near-test-" + std::to_string(::getpid()) + ".json");
    const std::string seed =
        R"({"name": "m", "vertices": [[0, -0.5, 1e1], [1, 2, 3], [-4, 0.25, 6]], "normals": [[0,1,0],[0,1,0],[0,1,0]],)"
        R"( "colors": [[1, 0, 0], [0, 1, 0, 0.5], [0, 0, 1]], "subMeshes": [[0, 1, 2]]})";
    for (const std::string& text : test::NearMisses(seed, "\",[]}0-.e x")) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(Loaded(file), ThroughJson(file)) << text;
    }
    fs::remove(file);
}
