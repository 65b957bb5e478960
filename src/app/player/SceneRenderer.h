#pragma once
// Draws the 3D scene: every enabled camera by depth into its viewport, over a sky gradient,
// with a sun, soft round shadows under creatures and distance fog up to the camera's far clip.
// Mesh renderers name a mesh kind (platform/media/MeshKinds.h). Objects that stay put are merged
// into one buffer per patch of ground, so a level of hundreds of trees and fences costs a few
// draw calls; posed kinds (horse, rider, animals, cart, effects) are rebuilt each frame from
// their animator state and motion into one stream. Cameras show the layers of their culling
// mask; layer 20 (map markers) is drawn on top of everything else of the camera that shows it.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/player/Gl.h"
#include "app/player/TextureLibrary.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/Terrain.h"

namespace quill {

class Camera;
class Engine;
class MeshRenderer;

class SceneRenderer {
public:
    explicit SceneRenderer(TextureLibrary& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    bool ready() const { return programs_[0].id && programs_[1].id; }

    // Draws every program once in each state the passes use, into one pixel, so the driver's
    // first-draw work for them happens at start rather than in a scene's first frame.
    void WarmUp();
    // Clears the drawable, then draws the cameras; returns how many cameras drew. Below 1,
    // `viewScale` draws the full-screen views into a picture that many times the drawable's size
    // across, stretched over the drawable afterwards: a quarter of the pixels to fill at half
    // size. Views inset over them (the minimap) and what is drawn after stay at full size.
    int Draw(Engine& engine, glm::ivec2 drawable, float viewScale = 1);

    struct Counts {
        int drawCalls = 0;
        long triangles = 0;
    };
    // What the last Draw sent to the GPU.
    const Counts& counts() const { return counts_; }
    // True while a ground that has never been drawn is still being made (the frames after a scene
    // change): the last Draw drew no camera, and the window shows its loading look instead.
    bool preparing() const { return preparing_; }

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0;
    };
    struct Sphere {
        glm::vec3 center{0};
        float radius = 0;
    };
    struct KindMesh {
        Gpu gpu;
        MeshData data;  // kept for merging into batches
        Sphere bounds;
        bool closed = false;  // every edge shared by two faces: its faces turned away are never seen
    };
    // A kind's meshes by variant; a slot tried and found to have none stays empty.
    struct KindSlot {
        std::unique_ptr<KindMesh> mesh;
        bool tried = false;
    };
    // What the renderer remembers about one mesh renderer between frames.
    struct Tracked {
        std::uint64_t frame = 0;
        int variant = 0;
        bool variantSet = false;
        glm::mat4 model{1};
        glm::vec4 color{0};
        std::string shape;
        int layer = 0;
        int stable = 0;
        std::int64_t batch = -1;  // cell key while merged
        bool merged = false;      // its patch's buffer holds it (until then it is drawn on its own)
        PoseTracker pose;
        // A posed creature's reach from where it stands and its width, as last posed (-1: never).
        float posedReach = -1, posedAcross = 0;
    };
    struct Batch {
        Gpu gpu;
        glm::vec3 min{0}, max{0};
        int layer = 0;
        bool dirty = true;
        bool shrunk = false;  // lost a member, whose old look its buffer still holds
        std::vector<std::uint64_t> members;
    };
    // A chunk of ground is one buffer, laid out as far ground, trees and bushes, ground, grass,
    // so each way of drawing it (far, near, near with grass, from above) is one run of indices:
    // one draw call a chunk, where a software renderer pays for every draw.
    struct TerrainChunk {
        Gpu gpu;
        GLsizei scatterFirst = 0, groundFirst = 0, grassFirst = 0;
        glm::vec3 min{0}, max{0};
    };
    // A terrain's ground is made over a few frames: the builder's steps, then the chunks' uploads,
    // nearest the viewer first. The chunks of the ground before a change are drawn meanwhile.
    struct TerrainCache {
        std::string signature;
        std::vector<TerrainChunk> chunks;
        std::unique_ptr<TerrainChunkBuilder> builder;
        std::vector<TerrainChunkMesh> waiting;  // built, not yet uploaded
        std::vector<TerrainChunk> uploaded;     // of the ground being made
        bool building = false;                  // from a change of what the ground is made from until it is drawn
        bool ready() const { return !builder && waiting.empty(); }
    };
    // A small view looking straight down (the minimap) shows the still world from a picture of
    // it drawn once, in tiles over a few frames, and redrawn only where a patch changes; what
    // moves and the markers are drawn over it each frame.
    struct MapPicture {
        GLuint texture = 0, framebuffer = 0, depth = 0;
        glm::ivec2 pixels{0};
        glm::vec3 min{0}, max{0};  // the still world the picture covers
        glm::mat4 vp{1};           // world to the picture, straight down
        glm::vec3 eye{0};
        float density = 0;  // picture pixels a metre
        glm::vec4 background{0};
        unsigned mask = 0;
        std::vector<int> pending;  // tiles still to draw
        bool complete = false;     // every tile drawn at least once
        bool unusable = false;     // the driver cannot draw into one: the view is drawn whole
        std::uint64_t used = 0;    // the frame that last showed it
        Gpu quad;
    };

    // The smaller picture the full-screen views are drawn into, and the stretch of it.
    struct SmallView {
        GLuint texture = 0, framebuffer = 0, depth = 0, vao = 0;
        glm::ivec2 pixels{0};
        bool unusable = false;  // the driver cannot draw into one: views are drawn at full size
    };
    // Binds the picture for `pixels`, made or remade as needed; false when there can be none.
    bool BindSmallView(glm::ivec2 pixels);
    void StretchSmallView(glm::ivec2 drawable);
    void ReleaseSmallView();

    void Upload(Gpu& gpu, const MeshData& mesh);
    void Release(Gpu& gpu);
    KindMesh* KindFor(const std::string& shape, int variant);
    void UpdateTracking(Engine& engine, const std::vector<MeshRenderer*>& renderers);
    // Patches that lost a member are rebuilt at once; new and grown ones, nearest `viewer` first,
    // a share a frame, their new members drawn on their own meanwhile.
    void RebuildBatches(glm::vec3 viewer);
    // A camera's place on the drawable, and its frame's outer corners.
    struct Viewport {
        Camera* cam;
        glm::ivec2 lo, size, outerLo, outerHi;
    };
    struct View;  // what one camera's passes draw with
    // Poses the posed kinds that one of `views` would draw, or whose shadow it would.
    void BuildPosed(Engine& engine, const std::vector<MeshRenderer*>& renderers, float dt,
                    const std::vector<View>& views);

    void ReleaseGoneTerrains(const std::vector<Terrain*>& terrains);
    void SetFrameState();
    std::vector<Viewport> VisibleViewports(const std::vector<Camera*>& cameras, glm::ivec2 drawable);
    // One camera's picture, pass by pass: opaque things nearest first, then the sky behind them,
    // then what blends over them, then map markers on top.
    void DrawCamera(Camera& cam, glm::ivec2 lo, glm::ivec2 size, const std::vector<MeshRenderer*>& renderers,
                    const std::vector<Terrain*>& terrains);
    // Clears the view's frame, and of the view itself what `inside` names.
    void ClearView(const View& view, GLbitfield inside = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    void SetViewUniforms(const View& view);
    void DrawPosedPass(const View& view);
    void DrawPatchPass(const View& view);
    void DrawLoosePass(const View& view, const std::vector<MeshRenderer*>& renderers,
                       std::vector<MeshRenderer*>& blended, std::vector<MeshRenderer*>& markers);
    void DrawLoose(const View& view, const MeshRenderer& r, const Tracked& t, const KindMesh& k);
    TerrainCache& TerrainCacheFor(const Terrain& terrain);
    // Takes every terrain's ground a frame's work further; `viewer` is where the main camera stands.
    void AdvanceTerrains(const std::vector<Terrain*>& terrains, glm::vec3 viewer);
    void ReleaseChunks(std::vector<TerrainChunk>& chunks);
    void DrawTerrainPass(const View& view, const std::vector<Terrain*>& terrains);
    void DrawSky(const Camera& cam, float aspect);
    void DrawBlendedPass(const View& view, const std::vector<MeshRenderer*>& blended);
    void DrawMarkerPass(const View& view, const std::vector<MeshRenderer*>& markers);
    // The picture for a view that can use one, made (or remade) as needed; null for any other.
    MapPicture* MapFor(const View& view, const std::vector<Terrain*>& terrains);
    void ResetMap(MapPicture& map, const View& view, const std::vector<Terrain*>& terrains);
    void DrawMapTiles(MapPicture& map, const View& view, const std::vector<Terrain*>& terrains, int budget);
    // `covered`: the picture fills the whole view, whose depth it then sets to the far plane's
    // (with its own program; without one the caller clears the depth).
    void DrawMapPicture(const View& view, MapPicture& map, bool covered);
    // Tiles of every picture over the still world between lo and hi are drawn again.
    void MapsChanged(glm::vec3 lo, glm::vec3 hi);
    void ReleaseMap(MapPicture& map);
    // Draws the buffer's indices [first, first + count), all of them by default.
    void DrawGpu(const Gpu& gpu, const glm::mat4& viewProjection, const glm::mat4& model, glm::vec4 color,
                 int program = 0, GLsizei first = 0, GLsizei count = -1);
    glm::vec4 MaterialColor(const MeshRenderer& r) const;

    TextureLibrary& textures_;
    // Untextured and textured meshes use separate programs, so plain shapes skip the texture
    // fetch that a software renderer pays for on every pixel; lighting and fog are worked out
    // per vertex for the same reason.
    struct Program {
        GLuint id = 0;
        GLint uMvp = -1, uModel = -1, uNormal = -1, uColor = -1, uEye = -1, uLight = -1, uUvOffset = -1, uTexture = -1,
              uFog = -1, uFogColor = -1, uUnlit = -1, uForward = -1;
        // What the draw uniforms hold now, so a draw that repeats them (every chunk of ground,
        // every patch) sends nothing; NaN until the first draw sets them.
        glm::mat4 mvp{std::numeric_limits<float>::quiet_NaN()}, model{std::numeric_limits<float>::quiet_NaN()};
        glm::vec4 color{std::numeric_limits<float>::quiet_NaN()};
    };
    Program programs_[2];
    GLuint skyProgram_ = 0;
    GLuint stretchProgram_ = 0;
    GLuint pictureProgram_ = 0;
    GLint pictureMvp_ = -1;
    SmallView small_;
    Gpu sky_;
    std::map<std::string, std::vector<KindSlot>, std::less<>> kinds_;
    std::unordered_map<std::uint64_t, Tracked> tracked_;
    std::map<std::int64_t, Batch> batches_;
    std::unordered_map<std::uint64_t, TerrainCache> terrains_;
    std::unordered_map<std::uint64_t, MapPicture> maps_;  // by camera
    // Where each posed creature lies in the posed stream, so a view draws only the ones it sees.
    struct PosedPiece {
        GLsizei first = 0, count = 0;
        glm::vec3 min{0}, max{0};
    };
    std::vector<PosedPiece> posedPieces_;
    // Each creature's shadow: its ring and its core, which lie in two runs of one buffer.
    struct ShadowPiece {
        GLsizei ringFirst = 0, ringCount = 0, coreFirst = 0, coreCount = 0;
        glm::vec3 min{0}, max{0};
    };
    std::vector<ShadowPiece> shadowPieces_;
    Gpu posed_, shadows_, markers_;
    MeshData posedData_, shadowData_, shadowCore_, markerData_, scratch_;
    // What the marker pass draws, in order: a textured marker on its own, else a run of the
    // marker stream that shares one alpha. Kept between frames so the pass allocates nothing.
    struct MarkerItem {
        const MeshRenderer* loose = nullptr;
        const Tracked* tracked = nullptr;
        const KindMesh* kind = nullptr;
        GLsizei first = 0, count = 0;
        float alpha = 1;
    };
    std::vector<MarkerItem> markerItems_;
    std::vector<MeshRenderer*> blendedList_, markerList_;  // what a camera's loose pass hands on
    std::vector<std::int64_t> remap_;                      // AppendFacing's vertex table
    std::uint64_t frame_ = 0;
    double lastTime_ = -1;
    Counts counts_;
    int current_ = -1;
    bool light_ = false;
    bool preparing_ = false;  // the player's light picture: no shadows or grass, a nearer far clip
};

}  // namespace quill
