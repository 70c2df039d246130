/* The 3ds Max SDK as far as the exporter plug-in uses it: times, geometry
 * types and operations, the SDK string class and file-name splitting, debug
 * output, the core interface, and the bases of a scene-export plug-in.
 *
 * Geometry conventions: points are row vectors transformed as point x
 * matrix; a Matrix3 is four rows of three (the rotation and scale rows, then
 * the translation). A Quat (x, y, z, w) rotating by angle a about unit axis
 * n is (n sin(a/2), cos(a/2)), turning counter-clockwise seen from the tip
 * of the axis; as a matrix it has the rows
 *   (1 - 2y² - 2z², 2xy + 2zw, 2xz - 2yw)
 *   (2xy - 2zw, 1 - 2x² - 2z², 2yz + 2xw)
 *   (2xz + 2yw, 2yz - 2xw, 1 - 2x² - 2y²). */
#ifndef KIV_MAX_H
#define KIV_MAX_H

#include <windows.h>

#include <string>
#include <vector>

/* ---- Time ----------------------------------------------------------------- */

typedef int TimeValue; /* ticks */
#define TIME_TICKSPERSEC 4800
#define TIME_NegInfinity ((TimeValue)0x80000000)
#define TIME_PosInfinity ((TimeValue)0x7fffffff)

class Interval {
public:
    // The exporter hands one to GetAmbient and never reads it back: it
    // keeps nothing.
    Interval(TimeValue = TIME_NegInfinity, TimeValue = TIME_PosInfinity) {}
};
#define FOREVER Interval(TIME_NegInfinity, TIME_PosInfinity)

/* ---- Small tables ------------------------------------------------------------ */

template <typename T> class Tab {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    T &operator[](int i) { return m_items[i]; }
    const T &operator[](int i) const { return m_items[i]; }
    int Append(int n, const T *items)
    {
        m_items.insert(m_items.end(), items, items + n);
        return Count() - n;
    }

private:
    std::vector<T> m_items;
};

/* ---- Geometry -------------------------------------------------------------- */

class Point3 {
public:
    float x, y, z;
    Point3() : x(0), y(0), z(0) {}
    Point3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    float &operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    Point3 operator+(const Point3 &p) const { return { x + p.x, y + p.y, z + p.z }; }
    Point3 operator-(const Point3 &p) const { return { x - p.x, y - p.y, z - p.z }; }
    Point3 operator*(float f) const { return { x * f, y * f, z * f }; }
    bool operator==(const Point3 &p) const { return x == p.x && y == p.y && z == p.z; }
};

float Length(const Point3 &p);

class Quat {
public:
    float x, y, z, w;
    Quat() : x(0), y(0), z(0), w(1) {}
    Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
};

class Matrix3 {
public:
    Matrix3() { IdentityMatrix(); } /* the identity */
    void IdentityMatrix();
    Point3 GetRow(int i) const { return m_rows[i]; }
    void SetRow(int i, const Point3 &p) { m_rows[i] = p; }
    Point3 GetTrans() const { return m_rows[3]; }
    void SetTrans(const Point3 &p) { m_rows[3] = p; }
    /* The rotation of q, with no translation. */
    void SetRotate(const Quat &q);
    /* This matrix, then m. */
    Matrix3 operator*(const Matrix3 &m) const;

private:
    Point3 m_rows[4];
};

Point3 operator*(const Point3 &p, const Matrix3 &m);
/* The inverse of an affine matrix; the identity for a singular one. */
Matrix3 Inverse(const Matrix3 &m);
Matrix3 TransMatrix(const Point3 &p);
Matrix3 ScaleMatrix(const Point3 &s);

/* Angle (radians, 0 to 2 pi) and unit axis of a unit quaternion; the
 * identity gives angle 0 about the x axis. */
void AngAxisFromQ(const Quat &q, float *pfAngle, Point3 &axis);
Quat QFromAngAxis(float fAngle, const Point3 &axis);

/* ---- Strings and file names ---------------------------------------------- */

class CStr {
public:
    CStr() = default;
    CStr(const char *psz) : m_text(psz ? psz : "") {}
    const char *data() const { return m_text.c_str(); }
    CStr &toLower();

private:
    std::string m_text;
};
typedef CStr TSTR;

/* Splits a file name into its folder (without the last separator, '\\' or
 * '/'), its file name without the extension, and the extension, which keeps
 * its dot and starts at the last '.' of the file part. Any output may be
 * null. */
void SplitFilename(const TSTR &name, TSTR *pPath, TSTR *pFile, TSTR *pExt);

/* Writes formatted text to the debugger output. */
void DebugPrint(const TCHAR *pszFormat, ...) __attribute__((format(printf, 1, 2)));

/* ---- The core interface ----------------------------------------------------- */

/* Called while a progress display is up; non-zero asks to cancel. */
typedef DWORD(WINAPI *LPFNPROGRESS)(LPVOID pArg);

#define APP_PLUGCFG_DIR 9

class Interface {
public:
    BOOL ProgressStart(const TCHAR *pszTitle, BOOL bDispBar, LPFNPROGRESS pfnProgress, LPVOID pArg);
    void ProgressUpdate(int nPercent, BOOL bShowPercent = TRUE, const TCHAR *pszTitle = nullptr);
    void ProgressEnd();
    /* One of the 3ds Max folders, by id. */
    const TCHAR *GetDir(int nWhich);
    /* The scene's ambient light colour. */
    Point3 GetAmbient(TimeValue t, Interval &valid);
    /* The 3ds Max main window, owner of the plug-ins' dialogs. */
    HWND GetMAXHWnd();
};

/* Frames per second of the scene: 30. */
int GetFrameRate();

Interface *GetCOREInterface();

/* Prepares the 3ds Max custom controls for a plug-in's dialogs. */
void InitCustomControls(HINSTANCE hInstance);

/* ---- Plug-in classes ---------------------------------------------------------- */

typedef ULONG SClass_ID;
#define SCENE_EXPORT_CLASS_ID 0xA20

class Class_ID {
public:
    Class_ID(ULONG a = 0, ULONG b = 0) : m_a(a), m_b(b) {}
    bool operator==(const Class_ID &c) const { return m_a == c.m_a && m_b == c.m_b; }

private:
    ULONG m_a;
    ULONG m_b;
};

/* Describes one plug-in class to 3ds Max. */
class ClassDesc {
public:
    virtual ~ClassDesc() = default;
    virtual int IsPublic() = 0;
    virtual void *Create(BOOL bLoading = FALSE) = 0;
    virtual const TCHAR *ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const TCHAR *Category() = 0;
};

/* What 3ds Max hands an exporter besides its own interface. */
class ExpInterface {};

/* Bit of the export options: export only the selected nodes. */
#define SCENE_EXPORT_SELECTED 0x1u

/* DoExport results. */
#define IMPEXP_FAIL 0
#define IMPEXP_SUCCESS 1
#define IMPEXP_CANCEL 2

class SceneExport {
public:
    virtual ~SceneExport() = default;
    virtual int ExtCount() = 0;
    virtual const TCHAR *Ext(int n) = 0;
    virtual const TCHAR *LongDesc() = 0;
    virtual const TCHAR *ShortDesc() = 0;
    virtual const TCHAR *AuthorName() = 0;
    virtual const TCHAR *CopyrightMessage() = 0;
    virtual const TCHAR *OtherMessage1() = 0;
    virtual const TCHAR *OtherMessage2() = 0;
    virtual unsigned int Version() = 0;
    virtual void ShowAbout(HWND hWnd) = 0;
    virtual int DoExport(const TCHAR *pszName, ExpInterface *pExp, Interface *pMax, BOOL bSuppressPrompts = FALSE,
                         DWORD dwOptions = 0) = 0;
    virtual BOOL SupportsOptions(int nExt, DWORD dwOptions) = 0;
};

#endif
