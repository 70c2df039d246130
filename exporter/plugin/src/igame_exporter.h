/* The exporter object that 3ds Max creates for each export, and the class
 * descriptor that creates it, one per build. */
#ifndef ZORMAXEXPORT_IGAME_EXPORTER_H
#define ZORMAXEXPORT_IGAME_EXPORTER_H

#include <IGame/IGame.h>
#include <iparamb2.h>
#include <max.h>

#include <string>

#include "export_options.h"
#include "export_scene.h"
#include "plugin_frame.h"

class IGameExporter : public SceneExport {
public:
    explicit IGameExporter(const IGameBuild &build);
    ~IGameExporter() override;

    int ExtCount() override;
    const TCHAR *Ext(int n) override;
    const TCHAR *LongDesc() override;
    const TCHAR *ShortDesc() override;
    const TCHAR *AuthorName() override;
    const TCHAR *CopyrightMessage() override;
    const TCHAR *OtherMessage1() override;
    const TCHAR *OtherMessage2() override;
    unsigned int Version() override;
    void ShowAbout(HWND hWnd) override;
    int DoExport(const TCHAR *pszName, ExpInterface *pExp, Interface *pMax, BOOL bSuppressPrompts,
                 DWORD dwOptions) override;
    BOOL SupportsOptions(int nExt, DWORD dwOptions) override;

    /* The options of the export: loaded, offered in the dialog unless
     * prompts are suppressed, and remembered; false for a target of another
     * kind or a cancelled dialog. */
    bool RunOptionsPhase(Interface *pMax, BOOL bSuppressPrompts, DWORD dwOptions);

    /* Reads the open scene through IGame into the scene, as the options
     * say; pMax is the 3ds Max interface of the export. */
    int ExportScenePass(Interface *pMax, ExportScene &scene);

    SExportOptions &Options() { return m_sOptions; }
    /* Warnings collected during the export. */
    const std::string &ConsoleLog() const { return m_consoleLog; }

private:
    const IGameBuild &m_build;
    Interface *m_pMax = nullptr;
    IGameScene *m_pIGame = nullptr;
    SExportOptions m_sOptions;
    std::string m_consoleLog;
};

class IGameExporterClassDesc : public ClassDesc2 {
public:
    explicit IGameExporterClassDesc(const IGameBuild &build) : m_build(build) {}
    int IsPublic() override { return 1; }
    void *Create(BOOL) override { return new IGameExporter(m_build); }
    const TCHAR *ClassName() override { return GetString(3); }
    SClass_ID SuperClassID() override { return SCENE_EXPORT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x732c13fa, 0x609f3fb4); }
    const TCHAR *Category() override { return GetString(2); }
    const TCHAR *InternalName() override { return "IGameExporter"; }
    HINSTANCE HInstance() override;

private:
    const IGameBuild &m_build;
};

#endif
