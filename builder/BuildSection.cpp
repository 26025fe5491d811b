// [build]: how the archive is packed; [flags]: raw option bits.
#include "builder/ProjectSections.h"

#include "format/Codes.h"
#include "format/ProductFlags.h"

#include <algorithm>

void readBuildSection(ProjectTable& root, LoadContext& context)
{
    BuildPlan& plan = context.plan;
    ProjectTable build = root.section("build");
    setFlag(plan, FlagWord::Product, format::product_flag::CompressedDataBlocks,
            build.flag("compress", true));
    plan.compressionLevel = static_cast<int>(build.integer("compression_level", 1, 9).value_or(6));
    // From 4 KiB to 64 MiB, 1 MiB when no value is given.
    plan.blockSize = static_cast<uint32_t>(build.integer("block_size", 4096, 64 << 20).value_or(1 << 20));
    if (auto key = build.text("cipher_key")) {
        std::array<uint8_t, 8> bytes{};
        // Length and digits are tested before any conversion, so stoul sees exactly two
        // hexadecimal digits and cannot throw. "0A1B..." gives the bytes 0x0A, 0x1B and so on.
        bool valid =
            key->size() == 16 && key->find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        for (size_t i = 0; valid && i < 8; ++i)
            bytes[i] = static_cast<uint8_t>(std::stoul(key->substr(2 * i, 2), nullptr, 16));
        if (!valid)
            build.errorAt("cipher_key", "bad-format",
                          "[build] cipher_key must be 16 hexadecimal digits (8 bytes)");
        // Key and cipher bit are set together; readRawFlags relies on this to recognise a cipher
        // bit that came without a key.
        plan.cipherKey = bytes;
        plan.archiveFlags |= format::product_flag2::Enciphered;
    }
    plan.signCommand = build.texts("sign", 256);
    // Leaving out "sign" is fine, but once present it needs both placeholders. Each may be part of
    // a longer argument, such as "-in={input}".
    if (build.node("sign")) {
        auto holds = [&](std::string_view placeholder) {
            return std::any_of(
                plan.signCommand.begin(), plan.signCommand.end(),
                [&](const std::string& argument) { return argument.find(placeholder) != std::string::npos; });
        };
        if (plan.signCommand.empty() || !holds("{input}") || !holds("{output}"))
            build.errorAt(
                "sign", "bad-format",
                "[build] sign must be a command with its arguments, e.g. [\"osslsigncode\", \"sign\", ..., "
                "\"-in\", \"{input}\", \"-out\", \"{output}\"]: it signs {input} into {output}");
    }
    build.finish();
}

// Raw bits are added to those already set and cannot clear any. This must run after
// readBuildSection: otherwise the key is not yet known, and a raw cipher bit would be reported
// even with a cipher_key in the project.
void readRawFlags(ProjectTable& root, LoadContext& context)
{
    ProjectTable flags = root.section("flags");
    // The upper limit leaves out bit 63, which cannot be set this way.
    context.plan.script.productFlags |=
        static_cast<uint64_t>(flags.integer("product", 0, INT64_MAX).value_or(0));
    context.plan.archiveFlags |= static_cast<uint32_t>(flags.integer("archive", 0, UINT32_MAX).value_or(0));
    if ((context.plan.archiveFlags & format::product_flag2::Enciphered) && !context.plan.cipherKey)
        flags.errorAt(
            "archive", "conflict",
            "[flags] archive sets the cipher bit (4096); give the key with [build] cipher_key instead");
    flags.finish();
}
