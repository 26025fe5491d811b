// [product]: who makes what, in which version.
#include "builder/ProjectSections.h"
#include "builder/TextEncoding.h"

#include <algorithm>

namespace {

std::string outputFileName(std::string name)
{
    for (char& c : name)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = '-';
    return name + "-setup.exe";
}

}  // namespace

void readProductSection(ProjectTable& root, LoadContext& context)
{
    auto product = root.table("product");
    if (!product) {
        root.error("the project has no [product] table; it needs at least [product] name");
        return;
    }
    format::Script& script = context.plan.script;

    auto name = product->text("name");
    if (!name || name->empty())
        product->errorAt("name", "[product] name is required and must not be empty");
    else
        script.productName = markedNarrow(*name);
    script.displayVersion = markedNarrow(product->text("version", ""));
    script.publisher = markedNarrow(product->text("publisher", ""));
    script.productDescription = markedNarrow(product->text("description", ""));
    script.productRegistry = markedNarrow(product->text("registry_key", ""));
    std::string website = product->text("website", "");
    if (website.size() > 0xFFFF)
        product->errorAt("website", "[product] website is longer than 65535 bytes");
    script.greetingLink.assign(website.begin(), website.end());
    if (auto icon = context.readAsset(*product, "icon"))
        script.productIcon = std::move(*icon);
    product->finish();

    if (name)
        context.plan.defaultOutput = context.projectDir / outputFileName(*name);
}
