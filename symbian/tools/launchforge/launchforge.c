/* Builds a custom launcher from command-line options. It loads up to six input files, patches the
   executables' UID and capabilities, and fills tokens in the resource templates. It then writes
   everything in the output folder under names built from the prefix and UID, runs the ELF
   translator on the device executable, and writes optional IBY, package and batch files from
   templates. run chains the steps with &&, so the first failure prints its message and stops the
   rest. Context carries the options, the loaded files and the derived UID text and base name
   through every step, and launchforgeMain frees the files whatever happened. */
#define _POSIX_C_SOURCE 200809L

#include "launchforge.h"

#include "elfimage.h"
#include "elftran.h"
#include "filedata.h"
#include "params.h"
#include "peimage.h"

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

enum {
    NAME_LIMIT = 256,  /* base name and each file name, with the NUL */
    PATH_LIMIT = 1024, /* each output path, with the NUL */
    CAPABILITY_TEXT_LIMIT = 1024
};

/* The files given on the command line, in the order they are loaded and saved. */
enum { INPUT_WIN32, INPUT_ARM, INPUT_RSS, INPUT_REG, INPUT_LOC, INPUT_RLS, INPUT_COUNT };

/* For each input: the message printed when it is absent, the one printed when it fails to load,
   and the suffix added to the base name when it is renamed, so base name "app2000ABCD" and
   "_reg.rss" give "app2000ABCD_reg.rss". */
static const struct {
    const char *absent;
    const char *failed;
    const char *suffix; /* of the output name after the base name */
} kInputs[INPUT_COUNT] = {
    [INPUT_WIN32] = { "No Win32 executable.\n", "Failed to load Win32 executable.\n", ".exe" },
    [INPUT_ARM] = { "No ARM executable.\n", "Failed to load ARM executable.\n", ".exe" },
    [INPUT_RSS] = { "No resource template.\n", "Failed to load resource template.\n", ".rss" },
    [INPUT_REG] = { "No application registration template.\n", "Failed to load application registration template.\n",
                    "_reg.rss" },
    [INPUT_LOC] = { "No localization resource template.\n", "Failed to load localization resource template.\n",
                    "_loc.rss" },
    [INPUT_RLS] = { "No resource strings template.\n", "Failed to load resource strings template.\n", "sc.rls" },
};

typedef struct {
    const char *inputs[INPUT_COUNT];
    const char *uid3;
    const char *caps;
    const char *prefix;
    const char *name;
    const char *outdir;
    const char *iby[2]; /* template, value of @TOKEN_IBYROOT@ */
    const char *pkg[2]; /* package template, batch file template */
} Options;

/* readOptions stores the values that follow each name starting at field; a two-value option fills
   consecutive pointers of an array. */
static const struct {
    const char *name;
    size_t field; /* offset of the first value in Options */
    int valueCount;
} kOptions[] = {
    { "-win32", offsetof(Options, inputs[INPUT_WIN32]), 1 },
    { "-arm", offsetof(Options, inputs[INPUT_ARM]), 1 },
    { "-uid3", offsetof(Options, uid3), 1 },
    { "-caps", offsetof(Options, caps), 1 },
    { "-rss", offsetof(Options, inputs[INPUT_RSS]), 1 },
    { "-reg", offsetof(Options, inputs[INPUT_REG]), 1 },
    { "-loc", offsetof(Options, inputs[INPUT_LOC]), 1 },
    { "-rls", offsetof(Options, inputs[INPUT_RLS]), 1 },
    { "-iby", offsetof(Options, iby), 2 },
    { "-pkg", offsetof(Options, pkg), 2 },
    { "-prefix", offsetof(Options, prefix), 1 },
    { "-name", offsetof(Options, name), 1 },
    { "-outdir", offsetof(Options, outdir), 1 },
};

static const char kTokenName[] = "@TOKEN_NAME@";
static const char kTokenUid3[] = "@TOKEN_UID3@";
static const char kTokenUidName[] = "@TOKEN_UID_NAME@";
static const char kTokenIbyRoot[] = "@TOKEN_IBYROOT@";

/* uidText holds eight uppercase hex digits and the NUL; baseName is the prefix followed by those
   digits. */
typedef struct {
    Options options;
    FileData *files[INPUT_COUNT];
    char outdir[PATH_LIMIT];
    uint32_t uid;
    char uidText[9];
    char baseName[NAME_LIMIT];
    uint32_t capabilities;
} Context;

/* Prints the message and returns false, so a check can end with return fail(...). */
static bool fail(const char *message)
{
    fputs(message, stdout);
    return false;
}

/* An option given as the last argument without its value(s) stays absent. */
static void readOptions(int argc, char **argv, Options *options)
{
    for (int i = 1; i < argc; ++i) {
        for (size_t k = 0; k < sizeof kOptions / sizeof kOptions[0]; ++k) {
            if (strcmp(argv[i], kOptions[k].name) != 0)
                continue;
            /* Turns the byte offset into Options back into a pointer to the first const char *
               field. */
            const char **values = (const char **)((char *)options + kOptions[k].field);
            /* The values are set only when all of them follow, but they are skipped either way, so
               in "-name -prefix" the text "-prefix" is taken as the name. Unrecognized arguments
               are ignored. */
            if (argc - 1 - i >= kOptions[k].valueCount) {
                for (int v = 0; v < kOptions[k].valueCount; ++v)
                    values[v] = argv[i + 1 + v];
            }
            i += kOptions[k].valueCount;
            break;
        }
    }
}

/* The output folder with '/' separators and no trailing separator. */
static bool setOutputFolder(Context *ctx)
{
    const char *folder = ctx->options.outdir ? ctx->options.outdir : ".";
    size_t length = strlen(folder);
    if (length >= PATH_LIMIT)
        return fail("Output folder name too long.\n");
    /* The NUL is copied too; trailing separators are stripped but a lone "/" is kept, so "out//"
       becomes "out". */
    for (size_t i = 0; i <= length; ++i)
        ctx->outdir[i] = folder[i] == '\\' ? '/' : folder[i];
    while (length > 1 && ctx->outdir[length - 1] == '/')
        ctx->outdir[--length] = '\0';
    return true;
}

/* The prefix and the name end up in file names, a command script and a
   package description, so only plain values are taken. */
static bool checkValues(Context *ctx)
{
    const Options *o = &ctx->options;
    if (o->prefix && !isValidPrefix(o->prefix))
        return fail("Invalid prefix: use only letters, digits, '_' and '-'.\n");
    if (o->name && !isValidName(o->name))
        return fail("Invalid name: double quotes and control characters are not allowed.\n");
    if (o->caps && strlen(o->caps) >= CAPABILITY_TEXT_LIMIT)
        return fail("Capability list too long.\n");
    return setOutputFolder(ctx);
}

static bool outputPath(const Context *ctx, const char *stem, const char *suffix, char path[PATH_LIMIT])
{
    char name[NAME_LIMIT];
    /* The name is limited to NAME_LIMIT before the folder is added; an overflow of either, which
       snprintf reports by returning the full length, is refused. */
    int nameLength = snprintf(name, sizeof name, "%s%s", stem, suffix);
    int pathLength = -1;
    if (nameLength >= 0 && nameLength < NAME_LIMIT)
        pathLength = snprintf(path, PATH_LIMIT, "%s/%s", ctx->outdir, name);
    if (pathLength < 0 || pathLength >= PATH_LIMIT) {
        printf("Output path too long for \"%s%s\".\n", stem, suffix);
        return false;
    }
    return true;
}

static bool loadInputs(Context *ctx)
{
    for (int i = 0; i < INPUT_COUNT; ++i) {
        if (!ctx->options.inputs[i]) {
            fputs(kInputs[i].absent, stdout);
            continue;
        }
        /* An absent input stays NULL in files, and later steps test each file for NULL before
           using it. */
        ctx->files[i] = loadFile(ctx->options.inputs[i]);
        if (!ctx->files[i])
            return fail(kInputs[i].failed);
    }
    return true;
}

static bool sameFile(const char *a, const char *b)
{
    struct stat first, second;
    /* Equal device and inode numbers mean the same file, even under different spellings or through
       hard links. */
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

/* Both executables are saved after each other: at one path the device image
   would silently replace the patched emulator image. */
static bool checkExecutableTargets(const Context *ctx)
{
    const FileData *pe = ctx->files[INPUT_WIN32];
    const FileData *elf = ctx->files[INPUT_ARM];
    /* With -uid3 both executables are renamed to the base name plus ".exe" in the same folder, so
       that case is refused without looking at the disk. */
    if (pe && elf && (ctx->options.uid3 || sameFile(pe->path, elf->path)))
        return fail("Cannot write the Win32 and ARM executables to the same file: "
                    "make them in separate runs.\n");
    return true;
}

static bool renameInputs(Context *ctx, int first, int last)
{
    char path[PATH_LIMIT];
    for (int i = first; i <= last; ++i) {
        if (ctx->files[i] &&
            !(outputPath(ctx, ctx->baseName, kInputs[i].suffix, path) && renameFile(ctx->files[i], path)))
            return false;
    }
    return true;
}

static bool applyUid(Context *ctx)
{
    const Options *o = &ctx->options;
    if (!o->uid3)
        return true;
    /* Example: a parsed UID of 0x2000ABCD gives uidText "2000ABCD", and prefix "app" then gives
       base name "app2000ABCD". */
    ctx->uid = parseUid3(o->uid3);
    snprintf(ctx->uidText, sizeof ctx->uidText, "%08X", (unsigned)ctx->uid);
    if (!o->prefix)
        return fail("Cannot modify resources without a prefix.\n");
    if (snprintf(ctx->baseName, sizeof ctx->baseName, "%s%s", o->prefix, ctx->uidText) >= NAME_LIMIT)
        return fail("Prefix too long.\n");

    /* renameFile writes the current, unpatched bytes to the new paths; later saves go to those
       paths, and saveInputs replaces them with the patched bytes. */
    if (!renameInputs(ctx, INPUT_WIN32, INPUT_ARM))
        return false;
    FileData *pe = ctx->files[INPUT_WIN32];
    if (pe && setPeUid3(pe->data, (size_t)pe->size, ctx->uid) != PE_OK)
        return fail("Failed to modify uid3 in Win32 executable.\n");
    FileData *elf = ctx->files[INPUT_ARM];
    if (elf && setElfUid3(elf->data, (size_t)elf->size, ctx->uid) != ELF_OK)
        return fail("Failed to modify uid3 in ARM executable.\n");

    if (!renameInputs(ctx, INPUT_RSS, INPUT_RLS))
        return false;
    FileData *reg = ctx->files[INPUT_REG];
    /* Both tokens must be present: a template lacking one makes replaceToken answer
       REPLACE_NOT_FOUND, which fails the run. */
    if (reg && (replaceToken(reg, kTokenUidName, ctx->baseName) != REPLACE_DONE ||
                replaceToken(reg, kTokenUid3, ctx->uidText) != REPLACE_DONE))
        return fail("Failed to modify application registration template.\n");
    FileData *loc = ctx->files[INPUT_LOC];
    if (loc && replaceToken(loc, kTokenUidName, ctx->baseName) != REPLACE_DONE)
        return fail("Failed to modify localization resource template.\n");
    return true;
}

static bool applyCapabilities(Context *ctx)
{
    if (!ctx->options.caps)
        return true;
    /* Only the emulator image is patched here; the device image receives the capabilities as text
       when translate runs the translator. */
    ctx->capabilities = parseCapabilities(ctx->options.caps);
    FileData *pe = ctx->files[INPUT_WIN32];
    if (pe && setPeCapabilities(pe->data, (size_t)pe->size, ctx->capabilities) != PE_OK)
        return fail("Failed to modify capabilites in Win32 executable.\n");
    return true;
}

static bool applyName(Context *ctx)
{
    FileData *strings = ctx->files[INPUT_RLS];
    if (ctx->options.name && strings && replaceToken(strings, kTokenName, ctx->options.name) != REPLACE_DONE)
        return fail("Failed to modify name in resource strings template.\n");
    return true;
}

static bool saveInputs(const Context *ctx)
{
    for (int i = 0; i < INPUT_COUNT; ++i) {
        if (ctx->files[i] && !saveFile(ctx->files[i]))
            return false;
    }
    return true;
}

/* The translator needs the UID; without -uid3 the device executable stays
   as it was saved, at its own path. */
static bool translate(const Context *ctx)
{
    const FileData *elf = ctx->files[INPUT_ARM];
    if (!elf || !ctx->options.uid3)
        return true;
    char capabilities[CAPABILITY_TEXT_LIMIT];
    /* This step comes after saveInputs because the translator reads and rewrites the saved file at
       elf->path. */
    if (!formatCapabilities(ctx->capabilities, capabilities, sizeof capabilities) ||
        !runElftran(elf->path, ctx->uid, capabilities))
        return fail("Failed to translate ARM executable.\n");
    return true;
}

/* Loads a template and writes it under its output name; the template's
   tokens are filled in by the caller before it is saved again. */
static FileData *copyTemplate(const Context *ctx, const char *templatePath, const char *failed, const char *stem,
                              const char *suffix)
{
    FileData *file = loadFile(templatePath);
    if (!file) {
        fail(failed);
        return NULL;
    }
    char path[PATH_LIMIT];
    /* On failure the loaded template is freed here, so the caller only has to check for NULL. */
    if (!outputPath(ctx, stem, suffix, path) || !renameFile(file, path)) {
        freeFileData(file);
        return NULL;
    }
    return file;
}

static bool saveAndFree(FileData *file)
{
    /* The file is freed whether or not saving worked. */
    bool saved = saveFile(file);
    freeFileData(file);
    return saved;
}

/* A template without a token is written unchanged. */
static bool writeIby(const Context *ctx)
{
    const Options *o = &ctx->options;
    if (!o->iby[0] || !ctx->files[INPUT_ARM])
        return true;
    FileData *iby =
        copyTemplate(ctx, o->iby[0], "Failed to load IBY template.\n", o->uid3 ? ctx->baseName : "Default", ".iby");
    if (!iby)
        return false;
    replaceToken(iby, kTokenUid3, o->uid3 ? ctx->uidText : "IBY");
    replaceToken(iby, kTokenIbyRoot, o->iby[1]);
    return saveAndFree(iby);
}

static bool writePackage(const Context *ctx)
{
    const Options *o = &ctx->options;
    if (!o->pkg[0] || !ctx->files[INPUT_ARM])
        return true;
    /* The package is named after the base name, which exists only with -uid3, and its name token
       needs -name. */
    if (!o->uid3 || !o->name)
        return fail("Failed to build PKG file: missing uid3 or name argument.\n");
    FileData *pkg = copyTemplate(ctx, o->pkg[0], "Failed to load PKG template.\n", ctx->baseName, ".pkg");
    if (!pkg)
        return false;
    replaceToken(pkg, kTokenUid3, ctx->uidText);
    replaceToken(pkg, kTokenName, o->name);
    if (!saveAndFree(pkg))
        return false;
    /* The batch file is always named build-sis.bat, and its name token receives the base name, not
       the display name. */
    FileData *batch = copyTemplate(ctx, o->pkg[1], "Failed to load SIS build file template.\n", "build-sis", ".bat");
    if (!batch)
        return false;
    replaceToken(batch, kTokenName, ctx->baseName);
    return saveAndFree(batch);
}

static bool run(Context *ctx)
{
    /* Order matters: values are checked before any file is loaded, renames happen before the edits
       are saved, and the translator and template outputs come last. */
    return checkValues(ctx) && loadInputs(ctx) && checkExecutableTargets(ctx) && applyUid(ctx) &&
           applyCapabilities(ctx) && applyName(ctx) && saveInputs(ctx) && translate(ctx) && writeIby(ctx) &&
           writePackage(ctx);
}

int launchforgeMain(int argc, char **argv)
{
    printf("\nTavo Custom Launcher Tool\nBuilt on %s %s\n\n", __DATE__, __TIME__);
    /* Zeroing makes every option and file pointer NULL, so the loop below can free all files
       whichever step stopped the run. */
    Context ctx = { 0 };
    readOptions(argc, argv, &ctx.options);
    bool done = run(&ctx);
    for (int i = 0; i < INPUT_COUNT; ++i)
        freeFileData(ctx.files[i]);
    /* The exit status is 0 only when every step succeeded. */
    return done ? 0 : 1;
}
