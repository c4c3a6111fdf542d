// Every resource the code, a layout, a particle file or a skeletal animation
// names exists (a ".png" may be drawn from its ".svg"), and res/ holds no
// file that nothing names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/ResourceManifest.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = WW_SOURCE_DIR;
const fs::path kRes = kSource / "res";

std::string readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "a/b.svg" -> "a/b.png": the name the game uses for a drawn image.
std::string gameName(std::string rel) {
    if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".svg") == 0)
        rel.replace(rel.size() - 4, 4, ".png");
    return rel;
}

bool exists(const std::string &name) {
    if (fs::is_regular_file(kRes / name)) return true;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        return fs::is_regular_file(kRes / (name.substr(0, name.size() - 4) + ".svg"));
    return false;
}

// A resource-relative name from a path relative to a file in res/.
std::string relativeTo(const fs::path &file, const std::string &ref) {
    fs::path dir = fs::relative(file.parent_path(), kRes);
    return (dir / ref).lexically_normal().generic_string();
}

struct Refs {
    std::map<std::string, std::string> names;  // name -> where it was named
    void add(const std::string &n, const std::string &where) { names.emplace(n, where); }
};

// A whole name has a folder; "1.png" alone is a piece of a built name.
const std::regex kLiteral(
    R"re("([A-Za-z0-9_.-]+/[A-Za-z0-9_./-]+\.(png|plist|mp3|TTF|ttf|otf|tsv))")re");

void scanCode(Refs &refs) {
    for (const auto &e : fs::recursive_directory_iterator(kSource / "src")) {
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        // Generated tables hold words, not resource names.
        if (e.path().filename().string().find("_table") != std::string::npos) continue;
        std::string text = readAll(e.path());
        std::string where = fs::relative(e.path(), kSource).string();
        for (std::sregex_iterator it(text.begin(), text.end(), kLiteral), end; it != end; ++it)
            refs.add((*it)[1], where);
        // A view names its layout without the extension.
        static const std::regex layout(
            R"re(resourceFilename\(\) const override \{ return "([^"]+)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), layout), end; it != end; ++it)
            refs.add(std::string((*it)[1]) + ".json", where);
    }
    for (const auto &n : ResourceManifest::images()) refs.add(n, "ResourceManifest");
    for (const auto &n : ResourceManifest::effects()) {
        std::string name = n.rfind("res/", 0) == 0 ? n.substr(4) : n;
        if (name.find('.') == std::string::npos) name += ".json";
        refs.add(name, "ResourceManifest");
    }
}

void collectJsonStrings(const nlohmann::json &j, std::vector<std::string> &out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    if (j.is_object() || j.is_array())
        for (const auto &v : j) collectJsonStrings(v, out);
}

void scanAssets(Refs &refs) {
    for (const auto &e : fs::recursive_directory_iterator(kRes)) {
        if (!e.is_regular_file()) continue;
        const fs::path &p = e.path();
        std::string where = fs::relative(p, kSource).string();
        if (p.extension() == ".json") {
            auto j = nlohmann::json::parse(readAll(p), nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << where << " is not JSON";
            std::vector<std::string> strings;
            collectJsonStrings(j, strings);
            bool armature = j.contains("bones");
            for (const auto &s : strings) {
                if (!std::regex_match(s, std::regex(R"([A-Za-z0-9_./-]+\.(png|plist|mp3))")))
                    continue;
                // Armature parts sit beside their file; layouts name resources.
                refs.add(armature ? relativeTo(p, s) : s, where);
            }
        } else if (p.extension() == ".plist") {
            std::string text = readAll(p);
            std::smatch m;
            static const std::regex tex(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
            if (std::regex_search(text, m, tex)) refs.add(relativeTo(p, m[1]), where);
        }
    }
}

Refs allRefs() {
    Refs refs;
    scanCode(refs);
    scanAssets(refs);
    return refs;
}

TEST(Resources, EveryNamedResourceExists) {
    Refs refs = allRefs();
    // Layouts of screens and fonts built into the build tree are not in res/.
    for (const auto &[name, where] : refs.names) {
        if (name.rfind("fonts/", 0) == 0 || name == "NumberRes/ARLRDBD.TTF") continue;
        EXPECT_TRUE(exists(name)) << name << " (named in " << where << ") is missing";
    }
    EXPECT_GT(refs.names.size(), 250u);
}

TEST(Resources, EveryFileUnderResIsNamed) {
    Refs refs = allRefs();
    std::set<std::string> named;
    for (const auto &[name, where] : refs.names) named.insert(name);
    for (const auto &e : fs::recursive_directory_iterator(kRes)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), kRes).generic_string();
        auto ext = e.path().extension();
        if (ext == ".md" || ext == ".txt") continue;  // notes for people
        // Layouts are named by their views, skeletal animations by their base.
        EXPECT_TRUE(named.count(gameName(rel)) > 0) << rel << " is named by nothing";
    }
}

}  // namespace
