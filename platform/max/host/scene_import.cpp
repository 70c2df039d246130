/*
 * Reads a scene file into a maxsim::Scene through assimp while keeping the library's crashes and
 * hangs out of this process. ImportScene first has a forked child read the file (ReadsInChild,
 * WaitForEnd), and reads it here only when that child ended on its own within the time. Importer
 * then converts the aiScene. Run resets the scene, takes the frame count from the first animation,
 * keeps the materials that meshes use, and walks the node tree, sampling each node's world
 * transform per frame and filling meshes, lights and cameras. Skins come last, once every node has
 * an id that a bone can name.
 */
#include "scene_import.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace maxsim {
namespace {

typedef std::vector<Matrix3> Samples; /* a world transform per frame */

/* assimp's matrices transform column vectors; a Matrix3 row vectors, so
 * its rows are the columns of the 3x3 part, then the translation. */
Matrix3 FromAssimp(const aiMatrix4x4 &m)
{
    Matrix3 r;
    r.SetRow(0, { m.a1, m.b1, m.c1 });
    r.SetRow(1, { m.a2, m.b2, m.c2 });
    r.SetRow(2, { m.a3, m.b3, m.c3 });
    r.SetRow(3, { m.a4, m.b4, m.c4 });
    return r;
}

/* Scene files have y up; 3ds Max has z up: (x, y, z) becomes (x, -z, y). */
Matrix3 YUpToZUp()
{
    // With row vectors, y times row 1 gives (0, 0, y) and z times row 2 gives (0, -z, 0). So the
    // point (0, 1, 0) goes to (0, 0, 1).
    Matrix3 c;
    c.SetRow(1, { 0, 0, 1 });
    c.SetRow(2, { 0, -1, 0 });
    return c;
}

Point3 ToPoint(const aiVector3D &v)
{
    return { v.x, v.y, v.z };
}

/* The key value at a time: held before the first and after the last key,
 * interpolated between. */
template <typename Key, typename Value, typename Mix>
Value Sample(const Key *pKeys, unsigned int nKeys, double fTime, Value fallback, Mix mix)
{
    // No keys gives the fallback, which is the node's rest value. Otherwise the loop finds the
    // first key later than fTime and mixes it with the key before, so keys must ascend in time.
    // Keys at 0 and 10 with fTime 2.5 give f = 0.25. Two keys at the same time give span 0 and
    // take the earlier value.
    if (nKeys == 0)
        return fallback;
    if (fTime <= pKeys[0].mTime)
        return pKeys[0].mValue;
    for (unsigned int k = 0; k + 1 < nKeys; ++k)
        if (fTime < pKeys[k + 1].mTime) {
            const double fSpan = pKeys[k + 1].mTime - pKeys[k].mTime;
            const float f = fSpan > 0 ? static_cast<float>((fTime - pKeys[k].mTime) / fSpan) : 0.0f;
            return mix(pKeys[k].mValue, pKeys[k + 1].mValue, f);
        }
    return pKeys[nKeys - 1].mValue;
}

// Without a channel the rest transform is used as is. Otherwise the rest transform is split into
// scale, rotation and position so that a component without keys keeps its rest value, and each
// component is sampled separately and recombined.
aiMatrix4x4 LocalAt(const aiNode *pNode, const aiNodeAnim *pChannel, double fTime)
{
    if (!pChannel)
        return pNode->mTransformation;
    aiVector3D scaling, position;
    aiQuaternion rotation;
    pNode->mTransformation.Decompose(scaling, rotation, position);
    auto lerp = [](const aiVector3D &a, const aiVector3D &b, float f) { return a + (b - a) * f; };
    auto slerp = [](const aiQuaternion &a, const aiQuaternion &b, float f) {
        aiQuaternion q;
        aiQuaternion::Interpolate(q, a, b, f);
        return q.Normalize();
    };
    position = Sample(pChannel->mPositionKeys, pChannel->mNumPositionKeys, fTime, position, lerp);
    rotation = Sample(pChannel->mRotationKeys, pChannel->mNumRotationKeys, fTime, rotation, slerp);
    scaling = Sample(pChannel->mScalingKeys, pChannel->mNumScalingKeys, fTime, scaling, lerp);
    return aiMatrix4x4(scaling, rotation, position);
}

class Importer {
public:
    Importer(const aiScene &file, Scene &scene) : m_file(file), m_scene(scene) {}

    void Run()
    {
        // The scene is reset so nothing from an earlier import stays. nTicksPerFrame must be set
        // before ReadAnimation, which uses it for the end time.
        m_scene = Scene();
        m_scene.nTicksPerFrame = TIME_TICKSPERSEC / GetFrameRate();
        ReadAnimation();
        ReadMaterials();
        // Bone names are gathered before any node is added so that TypeOf can mark the nodes that
        // bones name.
        for (unsigned int i = 0; i < m_file.mNumMeshes; ++i)
            for (unsigned int b = 0; b < m_file.mMeshes[i]->mNumBones; ++b)
                m_boneNames.insert(m_file.mMeshes[i]->mBones[b]->mName.C_Str());

        /* The root stands for the file itself unless it carries objects. */
        const aiNode *pRoot = m_file.mRootNode;
        // A default aiMatrix4x4 is the identity, so top-level nodes whose root is a real node get
        // no extra parent transform.
        const std::vector<aiMatrix4x4> identity(m_nFrames);
        // A root with no mesh, light or camera is not made a node. Its children become top-level
        // nodes, with the root's own, possibly animated, transform as their parent world, so that
        // transform still applies.
        if (pRoot->mNumMeshes > 0 || Light(pRoot) || Camera(pRoot))
            AddNode(pRoot, nullptr, identity);
        else {
            std::vector<aiMatrix4x4> rootWorld(m_nFrames);
            for (int f = 0; f < m_nFrames; ++f)
                rootWorld[f] = LocalAt(pRoot, Channel(pRoot), FileTime(f));
            for (unsigned int i = 0; i < pRoot->mNumChildren; ++i)
                AddNode(pRoot->mChildren[i], nullptr, rootWorld);
        }
        // Skins are read after the whole tree so that every bone's node id is in m_nodeIds,
        // including bones that name nodes added later.
        for (auto &[pNode, pSource] : m_meshNodes)
            ReadSkin(*pNode, *pSource);
    }

private:
    void ReadAnimation()
    {
        if (m_file.mNumAnimations == 0)
            return;
        m_pAnimation = m_file.mAnimations[0];
        // Only the first animation is used. Ticks per second fall back to 25 when the file gives
        // none.
        m_fTicksPerSecond = m_pAnimation->mTicksPerSecond > 0 ? m_pAnimation->mTicksPerSecond : 25.0;
        const double fSeconds = m_pAnimation->mDuration / m_fTicksPerSecond;
        // Seconds times the frame rate, floored, plus one frame for time 0. The 1e-6 keeps a whole
        // number of frames computed slightly low from losing its last frame. 50 ticks at 25
        // ticks/s is 2 s, which at 30 fps gives 61 frames and an end of 60 frames' worth of ticks.
        m_nFrames = static_cast<int>(std::floor(fSeconds * GetFrameRate() + 1e-6)) + 1;
        m_scene.end = (m_nFrames - 1) * m_scene.nTicksPerFrame;
    }

    // Converts a frame to file ticks: frame 15 at 30 fps and 25 ticks/s is 0.5 s, or 12.5 ticks.
    double FileTime(int nFrame) const { return double(nFrame) / GetFrameRate() * m_fTicksPerSecond; }

    // Matched by node name, and the first matching channel wins. Without an animation every node
    // gets null.
    const aiNodeAnim *Channel(const aiNode *pNode) const
    {
        for (unsigned int i = 0; m_pAnimation && i < m_pAnimation->mNumChannels; ++i)
            if (m_pAnimation->mChannels[i]->mNodeName == pNode->mName)
                return m_pAnimation->mChannels[i];
        return nullptr;
    }

    // Lights and cameras are tied to nodes by name, and the first match wins.
    const aiLight *Light(const aiNode *pNode) const
    {
        for (unsigned int i = 0; i < m_file.mNumLights; ++i)
            if (m_file.mLights[i]->mName == pNode->mName)
                return m_file.mLights[i];
        return nullptr;
    }

    const aiCamera *Camera(const aiNode *pNode) const
    {
        for (unsigned int i = 0; i < m_file.mNumCameras; ++i)
            if (m_file.mCameras[i]->mName == pNode->mName)
                return m_file.mCameras[i];
        return nullptr;
    }

    /* The materials that meshes use, as 3ds Max holds the materials of its
     * nodes; assimp adds a default material of its own to some files. */
    void ReadMaterials()
    {
        std::set<unsigned int> used;
        for (unsigned int i = 0; i < m_file.mNumMeshes; ++i)
            used.insert(m_file.mMeshes[i]->mMaterialIndex);
        // Scene materials are numbered densely in file order. If file materials 0, 1 and 2 exist
        // and meshes use only 1 and 2, the scene gets two materials and the map is {1→0, 2→1}.
        // Properties the file lacks stay empty.
        for (unsigned int i = 0; i < m_file.mNumMaterials; ++i) {
            if (!used.count(i))
                continue;
            m_materialIndex[i] = int(m_scene.materials.size());
            const aiMaterial *pSource = m_file.mMaterials[i];
            Material &material = m_scene.materials.emplace_back();
            aiString name;
            if (pSource->Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS)
                material.name = name.C_Str();
            auto colour = [&](const char *pszKey, unsigned int nType, unsigned int nIndex,
                              std::optional<Property> &to) {
                aiColor3D c;
                if (pSource->Get(pszKey, nType, nIndex, c) == aiReturn_SUCCESS)
                    to = Property::Point({ c.r, c.g, c.b });
            };
            auto number = [&](const char *pszKey, unsigned int nType, unsigned int nIndex,
                              std::optional<Property> &to) {
                float f = 0;
                if (pSource->Get(pszKey, nType, nIndex, f) == aiReturn_SUCCESS)
                    to = Property::Float(f);
            };
            colour(AI_MATKEY_COLOR_AMBIENT, material.ambient);
            colour(AI_MATKEY_COLOR_DIFFUSE, material.diffuse);
            colour(AI_MATKEY_COLOR_SPECULAR, material.specular);
            number(AI_MATKEY_OPACITY, material.opacity);
            number(AI_MATKEY_SHININESS, material.glossiness);
        }
    }

    // Checked in order, so a node with meshes is a mesh even when a light or camera shares its
    // name.
    IGameObject::ObjectTypes TypeOf(const aiNode *pNode) const
    {
        if (pNode->mNumMeshes > 0)
            return IGameObject::IGAME_MESH;
        if (Light(pNode))
            return IGameObject::IGAME_LIGHT;
        if (Camera(pNode))
            return IGameObject::IGAME_CAMERA;
        if (m_boneNames.count(pNode->mName.C_Str()))
            return IGameObject::IGAME_BONE;
        return IGameObject::IGAME_HELPER;
    }

    void AddNode(const aiNode *pSource, Node *pParent, const std::vector<aiMatrix4x4> &parentWorld)
    {
        Node &node = m_scene.AddNode(pSource->mName.C_Str(), TypeOf(pSource), pParent);
        // For a duplicate name, the id of the node added last is kept, and bones with that name
        // are tied to it.
        m_nodeIds[pSource->mName.C_Str()] = node.nId;

        const aiNodeAnim *pChannel = Channel(pSource);
        std::vector<aiMatrix4x4> world(m_nFrames);
        auto samples = std::make_shared<Samples>();
        for (int f = 0; f < m_nFrames; ++f) {
            // World transforms stay in assimp's convention, and those are what children multiply
            // by. Only the stored sample is converted to row vectors and then to z up.
            world[f] = parentWorld[f] * LocalAt(pSource, pChannel, FileTime(f));
            samples->push_back(FromAssimp(world[f]) * YUpToZUp());
        }
        const int nTicks = m_scene.nTicksPerFrame;
        // The frame is t / nTicks, using integer division, with negative times clamped to frame 0
        // and times past the end to the last frame. With nTicks 160, t = 500 gives frame 3. The
        // shared samples live as long as any copy of the function.
        node.worldTM = [samples, nTicks](TimeValue t) {
            const long long nFrame = t <= 0 ? 0 : t / nTicks;
            return (*samples)[std::min<size_t>(size_t(nFrame), samples->size() - 1)];
        };

        switch (node.eType) {
        case IGameObject::IGAME_MESH:
            ReadMeshes(*pSource, node);
            m_meshNodes.emplace_back(&node, pSource);
            break;
        case IGameObject::IGAME_LIGHT:
            ReadLight(*Light(pSource), node.light);
            break;
        case IGameObject::IGAME_CAMERA:
            ReadCamera(*Camera(pSource), node.camera);
            break;
        default:
            break;
        }
        for (unsigned int i = 0; i < pSource->mNumChildren; ++i)
            AddNode(pSource->mChildren[i], &node, world);
    }

    /* The node's meshes become one, each keeping its own material id. In a
     * coloured mesh the colours are also map channel 0, as in 3ds Max. */
    void ReadMeshes(const aiNode &source, Node &node)
    {
        Mesh &mesh = node.mesh;
        std::set<int> channels;
        bool bColoured = false;
        // The first pass gathers the union of texture coordinate sets (set c becomes channel c +
        // 1) and whether any part has colours. This gives every part's vertices and faces an entry
        // in every channel, filled with zeros, or with white for colours, where a part lacks that
        // data.
        for (unsigned int m = 0; m < source.mNumMeshes; ++m) {
            const aiMesh *pMesh = m_file.mMeshes[source.mMeshes[m]];
            bColoured = bColoured || pMesh->HasVertexColors(0);
            for (unsigned int c = 0; c < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++c)
                if (pMesh->HasTextureCoords(c))
                    channels.insert(int(c) + 1);
        }
        if (bColoured)
            channels.insert(0);
        for (int nChannel : channels)
            mesh.channels.emplace_back().nChannel = nChannel;
        // The node's material comes from its first mesh part only, and it is -1 when that material
        // was not kept.
        if (source.mNumMeshes > 0) {
            auto found = m_materialIndex.find(m_file.mMeshes[source.mMeshes[0]]->mMaterialIndex);
            node.nMaterial = found == m_materialIndex.end() ? -1 : found->second;
        }

        for (unsigned int m = 0; m < source.mNumMeshes; ++m) {
            const aiMesh &part = *m_file.mMeshes[source.mMeshes[m]];
            // Each part's indices are shifted by the vertices already added. Parts of 4 and 3
            // vertices give the second part indices 4 to 6.
            const DWORD nBase = DWORD(mesh.verts.size());
            for (unsigned int v = 0; v < part.mNumVertices; ++v) {
                mesh.verts.push_back(ToPoint(part.mVertices[v]));
                mesh.normals.push_back(part.HasNormals() ? ToPoint(part.mNormals[v]) : Point3());
                const aiColor4D colour = part.HasVertexColors(0) ? part.mColors[0][v] : aiColor4D(1, 1, 1, 1);
                if (bColoured)
                    mesh.colours.push_back({ colour.r, colour.g, colour.b });
                for (MapChannel &channel : mesh.channels) {
                    const int c = channel.nChannel - 1;
                    if (channel.nChannel == 0)
                        channel.verts.push_back({ colour.r, colour.g, colour.b });
                    else
                        channel.verts.push_back(part.HasTextureCoords(c) ? ToPoint(part.mTextureCoords[c][v])
                                                                         : Point3());
                }
            }
            for (unsigned int f = 0; f < part.mNumFaces; ++f) {
                const aiFace &face = part.mFaces[f];
                // After triangulation and the removal of points and lines, faces of any other size
                // are skipped.
                if (face.mNumIndices != 3)
                    continue;
                const DWORD a = nBase + face.mIndices[0], b = nBase + face.mIndices[1], c = nBase + face.mIndices[2];
                // Vertex, normal and third index sets share the same indices, since every vertex
                // carries its own normal. The part's index in the node becomes the face's material
                // id.
                mesh.faces.push_back({ { a, b, c }, { a, b, c }, { a, b, c }, int(m) });
                for (MapChannel &channel : mesh.channels)
                    channel.faces.push_back({ a, b, c });
            }
        }
    }

    /* Bones of the node's meshes: a vertex with one bone is rigid, one with
     * several blended, one with none rigid without a bone. */
    void ReadSkin(Node &node, const aiNode &source)
    {
        std::vector<SkinVertex> vertices(node.mesh.verts.size());
        bool bSkinned = false;
        size_t nBase = 0;
        for (unsigned int m = 0; m < source.mNumMeshes; ++m) {
            const aiMesh &part = *m_file.mMeshes[source.mMeshes[m]];
            for (unsigned int b = 0; b < part.mNumBones; ++b) {
                const aiBone &bone = *part.mBones[b];
                auto found = m_nodeIds.find(bone.mName.C_Str());
                const int nBone = found == m_nodeIds.end() ? -1 : found->second;
                // Vertex ids are offset per part as in ReadMeshes. Ids out of range and weights
                // that are not positive are dropped, and a bone that names no node is given -1.
                for (unsigned int w = 0; w < bone.mNumWeights; ++w)
                    if (nBase + bone.mWeights[w].mVertexId < vertices.size() && bone.mWeights[w].mWeight > 0)
                        vertices[nBase + bone.mWeights[w].mVertexId].bones.push_back(
                            { nBone, bone.mWeights[w].mWeight });
                // A node counts as skinned once any of its parts has a bone, even one without
                // weights. A node with no bones gets no modifier.
                bSkinned = true;
            }
            nBase += part.mNumVertices;
        }
        if (!bSkinned)
            return;
        for (SkinVertex &vertex : vertices)
            vertex.eType = vertex.bones.size() > 1 ? IGameSkin::IGAME_RIGID_BLENDED : IGameSkin::IGAME_RIGID;
        node.modifiers.push_back({ "Skin", true, IGameSkin::IGAME_SKIN, std::move(vertices) });
    }

    static void ReadLight(const aiLight &source, maxsim::Light &light)
    {
        switch (source.mType) {
        case aiLightSource_DIRECTIONAL:
            light.eType = IGameLight::IGAME_DIR;
            break;
        case aiLightSource_SPOT:
            light.eType = IGameLight::IGAME_FSPOT;
            break;
        // Point, area and any other kinds of light become omni lights.
        default:
            light.eType = IGameLight::IGAME_OMNI;
            break;
        }
        light.colour = Property::Point({ source.mColorDiffuse.r, source.mColorDiffuse.g, source.mColorDiffuse.b });
    }

    static void ReadCamera(const aiCamera &source, maxsim::Camera &camera)
    {
        camera.fov = Property::Float(source.mHorizontalFOV);
        camera.nearClip = Property::Float(source.mClipPlaneNear);
        camera.farClip = Property::Float(source.mClipPlaneFar);
    }

    const aiScene &m_file;
    Scene &m_scene;
    const aiAnimation *m_pAnimation = nullptr;
    double m_fTicksPerSecond = 25.0;
    int m_nFrames = 1;
    std::set<std::string> m_boneNames;
    std::map<std::string, int> m_nodeIds;
    std::map<unsigned int, int> m_materialIndex; /* file material to scene material */
    std::vector<std::pair<Node *, const aiNode *>> m_meshNodes;
};

// Triangulation runs before sorting by primitive type, and with points and lines removed only
// triangles remain. Normals are generated where the file has none.
const unsigned int kReadSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals |
                                aiProcess_SortByPType | aiProcess_ValidateDataStructure;

const aiScene *Read(Assimp::Importer &importer, const std::string &path)
{
    // The property must be set before ReadFile. The child and this process both read through this
    // function, so they take the same steps.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    return importer.ReadFile(path, kReadSteps);
}

/* Waits until the child closes its end of the pipe, that is, ends; false
 * when the time runs out first (no limit for 0 seconds). */
bool WaitForEnd(int nPipe, unsigned nSeconds)
{
    // The child never writes, so the read end reports end of file once the child's write end
    // closes, which happens when it exits, crashes or is killed. A zero limit waits with no
    // deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    for (;;) {
        int nWait = -1;
        if (nSeconds) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            nWait = int(left.count());
        }
        pollfd ready = { nPipe, POLLIN, 0 };
        const int nReady = poll(&ready, 1, nWait);
        // An interrupted poll is retried, and the remaining time is recomputed from the fixed
        // deadline.
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return false;
        char byte;
        // A read of 0 bytes is the end of file. Any result other than an interrupted read also
        // counts as the end.
        const ssize_t nRead = read(nPipe, &byte, 1);
        if (nRead < 0 && errno == EINTR)
            continue;
        return true;
    }
}

/* The import library crashes or never ends on some damaged files, so a
 * child process reads the file first, and this one only once the child
 * has read it and ended (the library reads a file the same way each time).
 * False, with the reason, when the child crashed or ran out of time. */
bool ReadsInChild(const std::string &path, unsigned nSeconds, std::string &error)
{
    int ends[2];
    if (pipe(ends) != 0) {
        error = std::string("no pipe for the import: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("no process for the import: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        /* A crash of the library ends the child as the signal would, not
         * through the handlers that this process may have installed. */
        for (int nSignal : { SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM })
            signal(nSignal, SIG_DFL);
        // The child keeps only the write end. _exit or a crash closes it, which is what the parent
        // waits for.
        close(ends[0]);
        Assimp::Importer importer;
        Read(importer, path);
        // _exit runs none of the atexit handlers inherited from the parent.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the pipe would never reach end of
    // file.
    close(ends[1]);
    const bool bEnded = WaitForEnd(ends[0], nSeconds);
    close(ends[0]);
    // On time-out the child is killed. waitpid then reaps it in every case, retrying when
    // interrupted.
    if (!bEnded)
        kill(child, SIGKILL);
    int nStatus = 0;
    while (waitpid(child, &nStatus, 0) < 0 && errno == EINTR) {
    }
    if (!bEnded) {
        error = "the import did not end in " + std::to_string(nSeconds) + " s";
        return false;
    }
    // Only a crash or a time-out fails here. A child that ends normally passes even if the read
    // failed, and the second read reports that error.
    if (WIFSIGNALED(nStatus)) {
        error = "the import library crashed on it (signal " + std::to_string(WTERMSIG(nStatus)) + ", " +
                strsignal(WTERMSIG(nStatus)) + ")";
        return false;
    }
    return true;
}

} // namespace

// A zero limit means the child's read is not timed. If the read here gives no scene or no root
// node, the library's error string is returned.
bool ImportScene(const std::string &path, Scene &scene, std::string &error, unsigned nSeconds)
{
    if (!ReadsInChild(path, nSeconds, error))
        return false;
    Assimp::Importer importer;
    const aiScene *pFile = Read(importer, path);
    if (!pFile || !pFile->mRootNode) {
        error = importer.GetErrorString();
        return false;
    }
    Importer(*pFile, scene).Run();
    return true;
}

} // namespace maxsim
