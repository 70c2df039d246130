/* The plug-in's name, its maker's addresses and the texts built from them. */
#ifndef ZORMAXEXPORT_PLUGIN_SETTINGS_H
#define ZORMAXEXPORT_PLUGIN_SETTINGS_H

#define KPluginName "ZorMAXExport"
#define KMakerWebAddress "http://www.vexar.example/"
#define KAuthorContact "Vexar - exporter@vexar.example"
#define KIGameDownloadAddress "http://www.vexar.example/3dxi/"

/* Separator between a folder and a file name; the host's folders are POSIX
 * paths here. */
#define KPathSeparator "/"

#endif
