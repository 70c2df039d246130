/* The plug-in's name, its maker's addresses and the texts built from them. */
#ifndef ZORMAXEXPORT_PLUGIN_SETTINGS_H
#define ZORMAXEXPORT_PLUGIN_SETTINGS_H

#define kPluginName "ZorMAXExport"
#define kMakerWebAddress "http://www.vexar.example/"
#define kAuthorContact "Vexar - exporter@vexar.example"
#define kIGameDownloadAddress "http://www.vexar.example/3dxi/"

/* Separator between a folder and a file name; the host's folders are POSIX
 * paths here. */
#define kPathSeparator "/"

#endif
