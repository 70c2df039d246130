// Strips every mesh of the stripper's mesh family and writes a digest row
// for each (name,triangles,strips,digest) to the standard output, and the
// time it took to the standard error. Every row's strips are decoded and
// compared with the mesh, triangle by triangle; a strip that draws other
// triangles fails the row. With --check, compares the rows with a digest
// file and fails on any difference. The test run checks only the short
// rows; the long ones are for a native build, by hand:
//   scenemodel_strip_digests [--check FILE] [--short] [--one-after-another] [--plain] [TEXT...]
// --short: only the rows of the test run; --one-after-another: the five
// attempts never in threads; --plain: the plain form of the stripper, from
// which the digest file is written; TEXT: only the mesh of that name, or
// those whose names hold it.
#include "strip_meshes.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace StripMeshes;

int main(int argc, char **argv)
{
    const char *pCheck = nullptr;
    bool bShort = false, bSideBySide = true, bPlain = false;
    std::vector<const char *> match;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--check") && i + 1 < argc)
            pCheck = argv[++i];
        else if (!strcmp(argv[i], "--short"))
            bShort = true;
        else if (!strcmp(argv[i], "--one-after-another"))
            bSideBySide = false;
        else if (!strcmp(argv[i], "--plain"))
            bPlain = true;
        else if (argv[i][0] == '-') {
            fprintf(stderr, "usage: %s [--check FILE] [--short] [--one-after-another] [--plain] [TEXT...]\n", argv[0]);
            return 2;
        } else
            match.push_back(argv[i]);
    }
    std::map<std::string, SDigestRow> expected;
    if (pCheck && !ReadDigests(pCheck, expected)) {
        fprintf(stderr, "cannot read the digests in %s\n", pCheck);
        return 2;
    }

    unsigned nFailed = 0;
    double fTotal = 0;
    printf("mesh,triangles,strips,digest\n");
    // A text that names a mesh whole picks that one only.
    auto names = [](const char *pText) {
        for (const SFamilyMesh &mesh : Family())
            if (!strcmp(mesh.pName, pText))
                return true;
        return false;
    };
    for (const SFamilyMesh &mesh : Family()) {
        bool bMatch = match.empty();
        for (const char *pText : match)
            bMatch |= names(pText) ? !strcmp(mesh.pName, pText) : strstr(mesh.pName, pText) != nullptr;
        if (!bMatch || (bShort && mesh.bLong))
            continue;
        const Indices list = mesh.pMake();
        SStrips s;
        const auto start = std::chrono::steady_clock::now();
        const bool bOk = bPlain ? BuildStripsPlain(list, s) : BuildStrips(list, bSideBySide, s);
        const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fTotal += fSeconds;
        const SDigestRow row{ unsigned(list.size() / 3), unsigned(s.lengths.size()), StripDigest(s) };
        const std::string text = FormatDigestRow(mesh.pName, row);
        printf("%s\n", text.c_str());
        fflush(stdout);
        std::string verdict;
        const std::string differ = bOk ? FacesDiffer(list, DecodeStrips(s)) : std::string();
        if (!bOk) {
            verdict = "  FAILED: the stripper failed";
        } else if (!differ.empty()) {
            verdict = "  FAILED: the strips draw other triangles: " + differ;
        } else if (pCheck) {
            const auto it = expected.find(mesh.pName);
            if (it == expected.end())
                verdict = "  FAILED: no such row";
            else if (FormatDigestRow(mesh.pName, it->second) != text)
                verdict = "  FAILED: differs";
        }
        nFailed += !verdict.empty();
        fprintf(stderr, "%9.3f s  %s%s\n", fSeconds, mesh.pName, verdict.c_str());
    }
    fprintf(stderr, "%9.3f s  in all; %u failed\n", fTotal, nFailed);
    return nFailed ? 1 : 0;
}
