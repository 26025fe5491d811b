// [product]: who makes what, in which version.
#include "builder/PeVersionInfo.h"
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include <algorithm>

namespace {

// Replaces characters that Windows does not allow in file names: "Acme: Tools" becomes "Acme-
// Tools-setup.exe". This happens even when checkProductName rejects the name, so the result is
// still a single file name.
std::string outputFileName(std::string name)
{
    for (char& c : name)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = '-';
    return name + "-setup.exe";
}

// The product name becomes a folder (the default installation folder, the
// Start-menu folder) and a registry key (the Uninstall entry).
void checkProductName(ProjectTable& product, const std::string& name)
{
    // The cast matters for UTF-8 names: where char is signed, their bytes above 0x7F would be
    // negative and pass for control characters. The name must not be empty, because back() is
    // called below; readProductSection sees to that.
    bool forbidden = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
    if (forbidden)
        product.errorAt(
            "name", "bad-name",
            "[product] name \"" + name +
                "\" names the installation folder and the Uninstall entry, so it cannot hold \\ / : * "
                "? \" < > | or control characters");
    else if (name.back() == '.' || name.back() == ' ')
        product.errorAt("name", "bad-name",
                        "[product] name \"" + name +
                            "\" ends in a dot or a blank, which Windows drops from folder names");
}

// `version = "2.1"`, or read at build time from a program's version
// information (`{ from_file = "dist/app.exe" }`) or a text file
// (`{ from_text = "VERSION" }`).
std::string readVersion(ProjectTable& product, LoadContext& context)
{
    const toml::node* node = product.node("version");
    // A missing version is allowed and gives an empty text; whatever is neither missing nor a
    // string has to be a table.
    if (!node || node->is_string())
        return product.text("version", "");
    auto source = product.table("version");
    if (!source)
        return "";
    std::string version;
    bool fromFile = source->node("from_file") != nullptr, fromText = source->node("from_text") != nullptr;
    // Equal flags mean that both keys are given or neither is, and both cases are errors.
    if (fromFile == fromText) {
        source->error("missing-key",
                      "[product] version needs one of from_file (a program) and from_text (a text file)");
    } else if (fromFile) {
        if (auto image = context.readAsset(*source, "from_file")) {
            std::optional<PeVersionInfo> info = readPeVersionInfo(*image);
            // The reader also succeeds for a program that has no version resource, so the flag has
            // to be tested besides the result.
            if (!info || !info->hasVersionResource) {
                source->errorAt("from_file", "bad-format",
                                source->keyName("from_file") + ": \"" + source->text("from_file", "") +
                                    "\" is no Windows program with version information");
            } else {
                auto text = info->strings.find("ProductVersion");
                version = text != info->strings.end() && !text->second.empty()
                              ? text->second
                              : versionText(info->productVersion);
            }
        }
    } else if (auto bytes = context.readAsset(*source, "from_text", 4096)) {
        std::string text(bytes->begin(), bytes->end());
        // The UTF-8 byte order mark has to go before trimming, since it is not among the trimmed
        // characters and would end up in the version.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        size_t first = text.find_first_not_of(" \t\r\n");
        size_t last = text.find_last_not_of(" \t\r\n");
        // For " 2.1" and a newline, first is 1 and last is 3, so three characters remain. A file
        // with nothing but blanks has no first character and gives an empty version, which is
        // reported below.
        version = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        if (version.empty() || version.find_first_of("\r\n") != std::string::npos)
            source->errorAt("from_text", "bad-format",
                            source->keyName("from_text") + ": \"" + source->text("from_text", "") +
                                "\" must hold the version on one line");
    }
    source->finish();
    return version;
}

}  // namespace

void readProductSection(ProjectTable& root, LoadContext& context)
{
    auto product = root.table("product");
    if (!product) {
        root.error("missing-key", "the project has no [product] table; it needs at least [product] name");
        return;
    }
    format::Script& script = context.plan.script;

    auto name = product->text("name");
    // A missing and an empty name are both reported here, and reading goes on so that one run can
    // also show problems in the other keys.
    if (!name || name->empty())
        product->errorAt("name", "missing-key", "[product] name is required and must not be empty");
    else {
        checkProductName(*product, *name);
        // A name that checkProductName has rejected is stored all the same; the recorded error is
        // what marks the project as faulty.
        script.productName = markedNarrow(*name);
    }
    script.displayVersion = markedNarrow(readVersion(*product, context));
    script.publisher = markedNarrow(product->text("publisher", ""));
    script.productDescription = markedNarrow(product->text("description", ""));
    script.productRegistry = markedNarrow(product->text("registry_key", ""));
    std::string website = product->text("website", "");
    // The limit counts bytes, not characters, and exactly 65535 is still accepted.
    if (website.size() > 0xFFFF)
        product->errorAt("website", "too-large", "[product] website is longer than 65535 bytes");
    // The address is copied byte by byte, without the markedNarrow step that the other texts go
    // through.
    script.greetingLink.assign(website.begin(), website.end());
    if (auto icon = context.readAsset(*product, "icon"))
        script.productIcon = std::move(*icon);
    product->finish();

    // Uses the name as written in the project, not the stored productName. The default lies in the
    // project's folder: Acme gives Acme-setup.exe there.
    if (name)
        context.plan.defaultOutput = context.projectDir / outputFileName(*name);
}
