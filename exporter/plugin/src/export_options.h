/* The export options: one record holding every choice of an export, its
 * options text (lines of key=value), and where that text is kept: the
 * plug-in's configuration file and every exported file. */
#ifndef ZORMAXEXPORT_EXPORT_OPTIONS_H
#define ZORMAXEXPORT_EXPORT_OPTIONS_H

#include <hulscene.h>

#include <string>

/* The format of one vertex vector. nEnable bits 0 to 3 select the x, y, z
 * and w components that are exported; bits 4 to 7 mark a component that is
 * not offered for this vector. */
struct SVcOpt {
    EZorTDataType eType;
    int nEnable;
};

enum EOutputFormat {
    EOutputBinary = 0, /* ".hul" */
    EOutputHeader = 1, /* ".h" */
};

struct SExportOptions {
    int staticFrame;
    int exportGeom;
    int exportNormals;
    int exportVertexColor;
    int exportControllers;
    int exportMappingChannel;
    int exportMaterials;
    int exportSplines;
    int exportSkin;
    int exportObjectSpace;
    int exportBoneGeometry;
    int cS; /* 0 3ds Max, 1 DirectX, 2 OpenGL */
    int dwBoneLimit;
    int eTriSort;
    int bSortVtx;
    int ePrimType;
    int bIndexed;
    int bInterleaved;
    int bTangentSpace;
    int bFixedPoint;
    SVcOpt sVcOptPos;
    SVcOpt sVcOptNor;
    SVcOpt sVcOptTan;
    SVcOpt sVcOptBin;
    SVcOpt sVcOptCol;
    SVcOpt sVcOptBoneInd;
    SVcOpt sVcOptBoneWt;
    SVcOpt psVcOptUVW[8];
    std::string sClPostTarget;
    std::string sClPostArgs;
    std::string sClPostCWD;
    std::string sOptionsText;

    /* Set by each export, never stored. */
    bool bExportSelected = false;
    std::string sTargetName;
    int nOutputFormat = EOutputBinary;

    /* Every option at its reset value. */
    SExportOptions();
};

/* Which keys a text may set: the export settings, the post-export command
 * (sClPostTarget, sClPostArgs, sClPostCWD), or both. */
enum EOptionKeys : unsigned {
    kSettingKeys = 1,
    kPostExportKeys = 2,
    kAllOptionKeys = kSettingKeys | kPostExportKeys,
};

/* Appends the options text of the record. */
void WriteOptionsText(const SExportOptions &options, std::string &text);

/* Applies an options text (null: nothing) to the record. A number that is
 * not a 32-bit value, or lies outside its option's range, keeps the current
 * value. */
void ParseOptionsText(SExportOptions &options, const char *pszText, unsigned keys = kAllOptionKeys);

/* Takes the options from a file by its extension: ".cfg" (the options text
 * alone), ".h" or ".hul" (an exported file). An exported file never sets the
 * post-export command: whoever made the file does not choose the program
 * that runs after the next export. False when nothing could be read. */
bool LoadOptions(SExportOptions &options, const std::string &fileName, unsigned keys = kAllOptionKeys);

/* Rebuilds the options text and writes it as the file's whole content. */
bool SaveOptions(SExportOptions &options, const std::string &fileName);

/* The configuration file in the 3ds Max plug-in configuration folder. */
std::string GetConfigFilePath();

/* The options of an export to the target: from the target file, with the
 * post-export command from the configuration file; else all from the
 * configuration file; else the current values stay. */
void LoadExportOptions(SExportOptions &options, const std::string &targetName);

#endif
