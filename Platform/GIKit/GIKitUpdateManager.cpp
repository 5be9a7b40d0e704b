/*
 * Keeps a set of systems and probe sets and works out their lighting once per update from
 * environment means and light weights. Setters that queue push closures onto m_Commands; Update
 * flushes them in order, picks the systems that are due and hands them to Solve. Solve turns each
 * system into a job and its rows into work items, which pool threads and then the calling thread
 * claim through one atomic counter. Output binding, updated flags and commits stay on the calling
 * thread, on either side of the threaded part. Removed systems and probe sets wait in separate
 * lists until they are destroyed or the manager is cleared.
 */
#include "Platform/GIKit/GIKitUpdateManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gikit {

namespace {

// One system's share of an update: where its texels go and what lights them.
struct SolveJob {
    uint8_t* pixels;
    // Solve drops a job whose rows are shorter than width * 4 bytes, so rows written by different
    // threads do not overlap.
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    // Borrowed from the SystemState, so that vector must not change while the job runs.
    const uint8_t* albedo;  // null: white
    int32_t albedoWidth;
    int32_t albedoHeight;
    float light[3];  // environment mean + the lights, times the scales
};

// The worker object of one update: the rows of every job, taken in turn by the threads.
struct SolveWork {
    std::vector<SolveJob> jobs;
    std::vector<std::pair<uint32_t, int32_t>> rows;  // job index, row
    // Can run past rows.size(), since a thread that finds no row left still adds one.
    std::atomic<size_t> next{0};
};

// Rounds to nearest and clamps before the cast, because converting an out-of-range float to
// uint8_t is undefined. With 0.0f as the first argument of max, a NaN also comes out as 0.
uint8_t ToByte(float value)
{
    const float scaled = std::floor(value * 255.0f + 0.5f);
    return uint8_t(std::min(255.0f, std::max(0.0f, scaled)));
}

void SolveRow(const SolveJob& job, int32_t y)
{
    uint8_t* row = job.pixels + size_t(y) * size_t(job.rowBytes);
    for (int32_t x = 0; x < job.width; ++x) {
        float albedo[3] = {1.0f, 1.0f, 1.0f};
        if (job.albedo) {
            // Nearest texel, rounding down: with 8 output texels over 4 albedo texels, x = 5 reads
            // 5 * 4 / 8 = 2. As x is below width, the result stays below albedoWidth. The product
            // is taken in 64 bits so that it cannot overflow.
            const int32_t ax = int32_t(int64_t(x) * job.albedoWidth / job.width);
            const int32_t ay = int32_t(int64_t(y) * job.albedoHeight / job.height);
            // Albedo rows are tightly packed, 4 bytes a texel; the fourth byte is not read.
            const uint8_t* texel = job.albedo + (size_t(ay) * size_t(job.albedoWidth) + size_t(ax)) * 4;
            for (int c = 0; c < 3; ++c)
                albedo[c] = float(texel[c]) / 255.0f;
        }
        const float color[3] = {albedo[0] * job.light[0], albedo[1] * job.light[1], albedo[2] * job.light[2]};
        EncodeRGBM(color, row + size_t(x) * 4);
    }
}

// Linear search; gives end() when no item has the GUID, so callers test for that before they
// dereference or erase.
template <typename T>
typename std::vector<T*>::iterator FindByGuid(std::vector<T*>& items, const Guid& guid)
{
    return std::find_if(items.begin(), items.end(), [&](const T* item) { return item->guid == guid; });
}

}  // namespace

void EncodeRGBM(const float color[3], uint8_t* out)
{
    const float largest = std::max(color[0], std::max(color[1], color[2])) / 8.0f;
    // Rounding m up keeps each channel divided by m * 8 at 1 or less; rounding down would clip the
    // largest one. For (2, 1, 0), largest is 0.25, 63.75 rounds up to 64 and the bytes are 254,
    // 127, 0, 64. Above 8, m stays at 1 and ToByte clips each channel by itself.
    const float m = std::ceil(std::min(1.0f, std::max(0.0f, largest)) * 255.0f) / 255.0f;
    // Black, or a colour with no positive channel, is written as zeros here; going on would divide
    // by zero.
    if (m <= 0.0f) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c)
        out[c] = ToByte(color[c] / (m * 8.0f));
    out[3] = ToByte(m);
}

int RunWorkerStep(void* worker, int32_t)
{
    if (!worker)
        return 0;  // an empty task
    SolveWork& work = *static_cast<SolveWork*>(worker);
    // The atomic add gives each caller a different row. Relaxed order is enough for that, because
    // jobs and rows are filled before the tasks start and are just read afterwards.
    const size_t index = work.next.fetch_add(1, std::memory_order_relaxed);
    if (index >= work.rows.size())
        return 0;
    SolveRow(work.jobs[work.rows[index].first], work.rows[index].second);
    // Tells whether rows were left after this one: with 3 rows, indices 0 and 1 return 1 and index
    // 2 returns 0. A 0 does not mean that rows taken by other threads are finished; Solve relies
    // on Execute returning for that.
    return index + 1 < work.rows.size() ? 1 : 0;
}

float SampleFalloff(const FalloffTable& table, float normalisedDistance)
{
    // Written as a negated comparison so that a NaN, for which each comparison is false, leaves
    // here too.
    if (!(normalisedDistance < 1.0f))  // beyond the range, or not a number
        return 0.0f;
    const float squared = normalisedDistance * normalisedDistance;
    const float farthest = kFalloffDistances[0] * kFalloffDistances[0];
    // Between the farthest sample and the range the value fades to 0. At 0.8 the square is 0.64
    // and farthest is about 0.464, giving 0.36 / 0.536, or about 0.67 of samples[0].
    if (squared >= farthest)
        return table.samples[0] * (1.0f - squared) / (1.0f - farthest);
    // Distances shrink as i grows, so the first inner bound at or below the square closes the
    // right interval. For 0.3 the square 0.09 lies between 0.0816 (i + 1 = 5) and 0.1071 (i = 4),
    // so t is about 0.33 and the result is a third of the way from samples[5] to samples[4].
    for (int i = 0; i + 1 < 13; ++i) {
        const float outer = kFalloffDistances[i] * kFalloffDistances[i];
        const float inner = kFalloffDistances[i + 1] * kFalloffDistances[i + 1];
        if (squared >= inner) {
            const float t = (squared - inner) / (outer - inner);
            return table.samples[i + 1] + (table.samples[i] - table.samples[i + 1]) * t;
        }
    }
    return table.samples[12];
}

float SolveLightWeight(const InputLight& light, const float* points, int32_t count)
{
    // Handled before the point and range checks, as a directional light needs neither. A
    // direction.y of -0.5 gives 0.5, and a light pointing upwards gives 0.
    if (light.type == kLightDirectional)
        return std::max(0.0f, -light.direction[1]);
    if (light.type != kLightPoint && light.type != kLightSpot)
        return 0.0f;
    // Rejects what would divide by zero below: a zero count in the mean and a zero range in the
    // normalised distance.
    if (!points || count <= 0 || !(light.range > 0.0f) || !std::isfinite(light.range))
        return 0.0f;
    float axis[3] = {light.direction[0], light.direction[1], light.direction[2]};
    float coneCos = -1.0f;
    // The axis is made unit length so that its dot product with an offset, divided by the
    // distance, is the cosine of the angle between them.
    if (light.type == kLightSpot) {
        const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        if (!(length > 0.0f) || !std::isfinite(length))
            return 0.0f;
        for (float& component : axis)
            component /= length;
        // The full angle is clamped to 0..pi, then halved. A 60 degree spot gives cos 30 = 0.866;
        // a point 40 degrees off the axis has cosine 0.766, which is smaller, so it is outside.
        coneCos = std::cos(std::min(float(M_PI), std::max(0.0f, light.spotAngle)) * 0.5f);
    }
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float* point = points + size_t(i) * 4;
        const float offset[3] = {point[0] - light.position[0], point[1] - light.position[1],
                                 point[2] - light.position[2]};
        const float distance = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
        const float normalised = distance / light.range;
        if (!(normalised < 1.0f))
            continue;
        // A point at the spot's own position is in its cone.
        if (light.type == kLightSpot && distance > 0.0f &&
            (offset[0] * axis[0] + offset[1] * axis[1] + offset[2] * axis[2]) / distance < coneCos)
            continue;
        sum += light.falloff ? SampleFalloff(*light.falloff, normalised) : 1.0f;
    }
    // Divides by all the points, not just the lit ones: one point of four in range, without a
    // table, gives 0.25.
    return sum / float(count);
}

// Keeps a reference to the core, not a copy, so the core must outlive the system. The pixel buffer
// is sized once here and not resized later, which keeps the pointer given out by BindOutput valid.
CpuSystem::CpuSystem(const RadSystemCore& core) : m_Core(core)
{
    GetOutputSize(core, m_Width, m_Height);
    if (m_Width > 0 && m_Height > 0)
        m_Pixels.resize(size_t(m_Width) * size_t(m_Height) * 4);
}

CpuSystem::~CpuSystem() = default;

// Gives the system's own buffer for output 0 and null for other outputs or an empty size. Solve
// calls it while GetOutputPixels(0) is still null.
uint8_t* CpuSystem::BindOutput(int32_t output)
{
    if (output != 0 || m_Pixels.empty())
        return nullptr;
    m_Bound[0] = m_Pixels.data();
    return m_Bound[0];
}

uint8_t* CpuSystem::GetOutputPixels(int32_t output) const
{
    return output >= 0 && output < kOutputCount ? m_Bound[output] : nullptr;
}

// Is 0 until the output is bound, so it has to be asked for after BindOutput, as Solve does.
int32_t CpuSystem::GetOutputRowBytes(int32_t output) const
{
    return output >= 0 && output < kOutputCount && m_Bound[output] ? m_Width * 4 : 0;
}

// The value stays until the next call that changes it; Solve just writes 1, so whoever consumes
// the output has to reset it. An index out of range is ignored.
void CpuSystem::SetOutputUpdated(int32_t output, int32_t value)
{
    if (output >= 0 && output < kOutputCount)
        m_OutputUpdated[output] = value;
}

int32_t CpuSystem::GetOutputUpdated(int32_t output) const
{
    return output >= 0 && output < kOutputCount ? m_OutputUpdated[output] : 0;
}

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void*)
    : m_Properties(properties)
{
    if (m_Properties.threadGroup)
        m_Properties.threadGroup->StartThreads();
}

// Queued commands are dropped, not run. The threads are stopped before the group is released; the
// texture allocator is borrowed and left alone.
MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    m_Commands.clear();
    Clear();
    if (m_Properties.threadGroup) {
        m_Properties.threadGroup->StopThreads();
        m_Properties.threadGroup->Release();
        m_Properties.threadGroup = nullptr;
    }
}

// The manager must have been made with new and must not be touched after this call.
void MultithreadCpuUpdateManager::Release() { delete this; }

void MultithreadCpuUpdateManager::Flush()
{
    // A command may queue another: run until none is left.
    while (!m_Commands.empty()) {
        std::vector<std::function<void()>> commands;
        // Swapping first lets a running command push to m_Commands without invalidating this loop.
        // What it pushes runs in the next round, after the rest of this batch.
        commands.swap(m_Commands);
        for (std::function<void()>& command : commands)
            command();
    }
}

// Live systems and probe sets go through the removed lists, so one path frees both them and those
// removed earlier. Worker properties and the counters are kept.
void MultithreadCpuUpdateManager::Clear()
{
    m_Commands.clear();
    for (SystemState& state : m_Systems)
        m_RemovedSystems.push_back(state.system);
    m_Systems.clear();
    DestroyRemovedSystems();
    for (ProbeSet* probeSet : m_ProbeSets)
        m_RemovedProbeSets.push_back(probeSet);
    m_ProbeSets.clear();
    DestroyRemovedProbeSets();
    m_Lights.clear();
    m_Environments.clear();
}

// An override must return an object made with new, since the manager deletes it through the
// virtual destructor.
CpuSystem* MultithreadCpuUpdateManager::CreateSystem(const RadSystemCore& core) { return new CpuSystem(core); }

// The caller owns the result until AddSystem accepts it. Cores with an empty output size are
// refused as well.
CpuSystem* MultithreadCpuUpdateManager::AllocateSystem(const RadSystemCore* core, const InputWorkspace* inputWorkspace)
{
    if (!core || GetEnvironmentResolution(*core) != int32_t(kEnvironmentResolution))
        return nullptr;
    int32_t width = 0;
    int32_t height = 0;
    GetOutputSize(*core, width, height);
    if (width <= 0 || height <= 0)
        return nullptr;
    CpuSystem* system = CreateSystem(*core);
    const int32_t points = inputWorkspace ? GetNumberOfPointsInInputWorkspace(*inputWorkspace) : 0;
    if (system && points > 0) {
        system->m_SamplePoints.reserve(size_t(points) * 4);
        for (int32_t i = 0; i < points; ++i) {
            DebugPoint point{};
            GetInputWorkspaceDebugPoint(*inputWorkspace, i, point);
            system->m_SamplePoints.insert(system->m_SamplePoints.end(), point.position, point.position + 3);
            // A fourth float pads each point, matching the stride of 4 in SolveLightWeight.
            system->m_SamplePoints.push_back(1.0f);
        }
    }
    return system;
}

// Takes ownership on true; on false the system still belongs to the caller.
bool MultithreadCpuUpdateManager::AddSystem(CpuSystem* system)
{
    if (!system || HasSystem(system->GetGuid()))
        return false;
    // Counter -1 means solve at each update, but with no environment set Update skips the system
    // until SetEnvironmentGuid names one.
    m_Systems.push_back(SystemState{system, {}, Guid{}, false, -1, {}});
    return true;
}

// The pointer is into m_Systems and holds until a system is next added or removed.
MultithreadCpuUpdateManager::SystemState* MultithreadCpuUpdateManager::FindSystemState(const Guid& guid)
{
    for (SystemState& state : m_Systems)
        if (state.system->GetGuid() == guid)
            return &state;
    return nullptr;
}

const MultithreadCpuUpdateManager::SystemState* MultithreadCpuUpdateManager::FindSystemState(const Guid& guid) const
{
    return const_cast<MultithreadCpuUpdateManager*>(this)->FindSystemState(guid);
}

bool MultithreadCpuUpdateManager::HasSystem(const Guid& guid) const { return FindSystemState(guid) != nullptr; }

// The system itself stays alive until DestroyRemovedSystems or Clear. Its albedo, environment and
// counter are dropped at once, so adding it again starts from the defaults.
bool MultithreadCpuUpdateManager::RemoveSystem(const Guid& guid)
{
    SystemState* state = FindSystemState(guid);
    if (!state)
        return false;
    m_RemovedSystems.push_back(state->system);
    // The pointer difference turns the found state into its index for erase.
    m_Systems.erase(m_Systems.begin() + (state - m_Systems.data()));
    return true;
}

void MultithreadCpuUpdateManager::DestroyRemovedSystems()
{
    for (CpuSystem* system : m_RemovedSystems)
        delete system;
    m_RemovedSystems.clear();
}

bool MultithreadCpuUpdateManager::SetSystemAlbedoData(const Guid& system, const uint8_t* pixels)
{
    SystemState* state = FindSystemState(system);
    if (!state || !pixels)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    GetTextureAlbedoSize(state->system->GetCore(), width, height);
    if (width <= 0 || height <= 0)
        return false;
    // The size comes from the core, so the caller must supply width * height * 4 bytes: a 4 x 2
    // albedo reads 32.
    state->albedo.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    return true;
}

// Systems are looked up before probe sets. The environment need not be known yet; Update checks
// for it each time.
bool MultithreadCpuUpdateManager::SetEnvironmentGuid(const Guid& target, const Guid& environment)
{
    if (SystemState* state = FindSystemState(target)) {
        state->environment = environment;
        state->hasEnvironment = true;
        return true;
    }
    auto probeSet = FindByGuid(m_ProbeSets, target);
    if (probeSet == m_ProbeSets.end())
        return false;
    (*probeSet)->environment = environment;
    (*probeSet)->hasEnvironment = true;
    return true;
}

// A positive count is used up by updates that pick the system: 3 gives three solves and then it
// rests at 0.
bool MultithreadCpuUpdateManager::SetUpdateCounter(const Guid& system, int32_t counter)
{
    SystemState* state = FindSystemState(system);
    if (!state)
        return false;
    state->counter = counter;
    return true;
}

int32_t MultithreadCpuUpdateManager::GetUpdateCounter(const Guid& system) const
{
    const SystemState* state = FindSystemState(system);
    return state ? state->counter : 0;
}

void MultithreadCpuUpdateManager::MarkAllForUpdate()
{
    for (SystemState& state : m_Systems)
        state.counter = -1;
}

// The output pointer is borrowed and must stay valid while the set takes part in updates. A
// negative probe count is refused, as it would become a huge size below; zero probes are allowed.
ProbeSet* MultithreadCpuUpdateManager::AllocateProbeSet(const RadProbeSetCore* core, float* output)
{
    if (!core || GetEnvironmentResolution(*core) != int32_t(kEnvironmentResolution) || GetProbeCount(*core) < 0)
        return nullptr;
    ProbeSet* probeSet = new ProbeSet{core, GetGuid(core->header), {}, Guid{}, false, output, false};
    probeSet->probes.assign(size_t(GetProbeCount(*core)) * 4, 0.0f);
    return probeSet;
}

// Takes ownership on true; on false the set still belongs to the caller.
bool MultithreadCpuUpdateManager::AddProbeSet(ProbeSet* probeSet)
{
    if (!probeSet || HasProbeSet(probeSet->guid))
        return false;
    m_ProbeSets.push_back(probeSet);
    return true;
}

bool MultithreadCpuUpdateManager::HasProbeSet(const Guid& guid) const { return FindProbeSet(guid) != nullptr; }

const ProbeSet* MultithreadCpuUpdateManager::FindProbeSet(const Guid& guid) const
{
    for (const ProbeSet* probeSet : m_ProbeSets)
        if (probeSet->guid == guid)
            return probeSet;
    return nullptr;
}

bool MultithreadCpuUpdateManager::RemoveProbeSet(const Guid& guid)
{
    auto found = FindByGuid(m_ProbeSets, guid);
    if (found == m_ProbeSets.end())
        return false;
    m_RemovedProbeSets.push_back(*found);
    m_ProbeSets.erase(found);
    return true;
}

// Acts at once, unlike the queued commands. The flag otherwise stays up between updates, so a
// reader clears it after taking the output.
void MultithreadCpuUpdateManager::ClearProbeSetOutputUpdated(const Guid& guid)
{
    auto found = FindByGuid(m_ProbeSets, guid);
    if (found != m_ProbeSets.end())
        (*found)->outputUpdated = false;
}

// The target is looked up when the command runs, so it may be added after this call. If it is
// still unknown then, nothing changes and the false result is lost.
void MultithreadCpuUpdateManager::QueueEnvironmentGuid(const Guid& target, const Guid& environment)
{
    m_Commands.push_back([this, target, environment] { SetEnvironmentGuid(target, environment); });
}

void MultithreadCpuUpdateManager::QueueSystemAlbedoData(const Guid& system, const uint8_t* albedo, const uint8_t*)
{
    // Captures the pointer, not the pixels: the buffer must stay valid until the command has run
    // or been dropped.
    m_Commands.push_back([this, system, albedo] { SetSystemAlbedoData(system, albedo); });
}

void MultithreadCpuUpdateManager::QueueCopyInputLighting(const CopyInputLightingBufferInfo& info)
{
    // Commands run before the solve, so a copy applied by Update gets the lighting of the system's
    // previous solve. The destination must stay valid until then.
    m_Commands.push_back([this, info] {
        if (const SystemState* state = FindSystemState(info.system); state && info.destination)
            memcpy(info.destination, state->inputLighting, sizeof(state->inputLighting));
    });
}

IGpuTexture* MultithreadCpuUpdateManager::AllocateCubeMap(int32_t size, int32_t cubeMapId)
{
    IGpuTextureAllocator* allocator = m_Properties.textureAllocator;
    return allocator ? allocator->AllocateCubeMapTexture(size, cubeMapId) : nullptr;
}

void MultithreadCpuUpdateManager::FillCubeMap(IGpuTexture* texture, int32_t size, const uint8_t color[4])
{
    IGpuTextureUpdater* updater = texture ? texture->GetUpdater() : nullptr;
    // Rows may be longer than size * 4 bytes, hence the addressing by GetRowBytes below; shorter
    // ones would make the writes overlap.
    if (!updater || size <= 0 || updater->GetRowBytes() < size * 4)
        return;
    for (int32_t face = 0; face < 6; ++face) {
        uint8_t* pixels = updater->GetFacePixels(face);
        if (!pixels)
            continue;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                memcpy(pixels + size_t(y) * size_t(updater->GetRowBytes()) + size_t(x) * 4, color, 4);
    }
    updater->Commit();
}

void MultithreadCpuUpdateManager::DestroyRemovedProbeSets()
{
    for (ProbeSet* probeSet : m_RemovedProbeSets)
        delete probeSet;
    m_RemovedProbeSets.clear();
}

// The light is captured by value, but its falloff member is still a pointer, so that table must
// live as long as the light is held. Replacing by GUID keeps one entry per light, so Solve does
// not add it twice.
void MultithreadCpuUpdateManager::UpdateLight(const Guid& guid, const InputLight& light)
{
    m_Commands.push_back([this, guid, light] {
        for (auto& entry : m_Lights) {
            if (entry.first == guid) {
                entry.second = light;
                return;
            }
        }
        m_Lights.emplace_back(guid, light);
    });
}

// Queued in the same list as UpdateLight, so the order of the calls decides: update then remove
// leaves no light.
void MultithreadCpuUpdateManager::RemoveLight(const Guid& guid)
{
    m_Commands.push_back([this, guid] {
        m_Lights.erase(std::remove_if(m_Lights.begin(), m_Lights.end(),
                                      [&](const std::pair<Guid, InputLight>& entry) { return entry.first == guid; }),
                       m_Lights.end());
    });
}

// The mean is worked out during the call, so the texels may be freed once it returns. Each texel
// counts equally and its fourth float is skipped: one face of 64 texels at 6 and the rest at 0
// gives 64 * 6 / 384 = 1.
bool MultithreadCpuUpdateManager::UpdateEnvironment(const Guid& guid, int32_t resolution, const float* texels)
{
    if (resolution != int32_t(kEnvironmentResolution) || !texels)
        return false;
    Environment environment{{0, 0, 0}};
    for (int32_t i = 0; i < kEnvironmentTexelCount; ++i)
        for (int c = 0; c < 3; ++c)
            environment.mean[c] += texels[i * 4 + c];
    for (float& channel : environment.mean)
        channel /= float(kEnvironmentTexelCount);
    m_Commands.push_back([this, guid, environment] {
        for (auto& entry : m_Environments) {
            if (entry.first == guid) {
                entry.second = environment;
                return;
            }
        }
        m_Environments.emplace_back(guid, environment);
    });
    return true;
}

// The count goes up at the call, even for an unknown GUID, while the removal waits in the queue.
// Systems keep the GUID and are skipped until an environment with it is sent again; their last
// pixels stay.
void MultithreadCpuUpdateManager::RemoveEnvironment(const Guid& guid)
{
    ++m_EnvironmentRemovals;
    m_Commands.push_back([this, guid] {
        m_Environments.erase(
            std::remove_if(m_Environments.begin(), m_Environments.end(),
                           [&](const std::pair<Guid, Environment>& entry) { return entry.first == guid; }),
            m_Environments.end());
    });
}

// Sees applied commands only: after UpdateEnvironment it stays false for a new GUID until the next
// Flush or Update.
bool MultithreadCpuUpdateManager::HasEnvironment(const Guid& guid) const
{
    for (const auto& entry : m_Environments)
        if (entry.first == guid)
            return true;
    return false;
}

bool MultithreadCpuUpdateManager::SetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    // Checks the two factors that Solve multiplies into the light; the other properties are stored
    // as given.
    if (!std::isfinite(properties.indirectOutputScale) || !std::isfinite(properties.bounceScale) ||
        properties.indirectOutputScale < 0.0f || properties.bounceScale < 0.0f)
        return false;
    ++m_WorkerPropertiesSends;
    m_Commands.push_back([this, properties] { m_WorkerProperties = properties; });
    return true;
}

void MultithreadCpuUpdateManager::Update()
{
    // Comes first so that environments, lights and counters sent since the last update count in
    // this one.
    Flush();
    ++m_UpdateCount;
    std::vector<SystemState*> solved;
    for (SystemState& state : m_Systems) {
        // Checked before the countdown, so a system waiting for its environment does not use up
        // its updates.
        if (state.counter == 0 || !state.hasEnvironment || !HasEnvironment(state.environment))
            continue;
        if (state.counter > 0)
            --state.counter;
        // These pointers into m_Systems last through Solve, so overrides called there, such as
        // BindOutput, must not add or remove systems.
        solved.push_back(&state);
    }
    Solve(solved);
    // Probe sets have no counter and are refreshed at each update. They take the plain mean,
    // without lights or output scales.
    for (ProbeSet* probeSet : m_ProbeSets) {
        if (!probeSet->hasEnvironment)
            continue;
        for (const auto& entry : m_Environments) {
            if (!(entry.first == probeSet->environment))
                continue;
            // Steps 4 floats a probe while the output steps 12: probe 2 has i = 8 and its record
            // starts at float 24. The mean goes to floats 0, 4 and 8 of the record.
            for (size_t i = 0; i + 3 < probeSet->probes.size(); i += 4) {
                memcpy(&probeSet->probes[i], entry.second.mean, sizeof(entry.second.mean));
                probeSet->probes[i + 3] = 1.0f;
                if (float* record = probeSet->output ? probeSet->output + (i / 4) * kProbeOutputFloats : nullptr) {
                    std::fill(record, record + kProbeOutputFloats, 0.0f);
                    for (int c = 0; c < 3; ++c)
                        record[c * 4] = entry.second.mean[c];
                }
            }
            probeSet->outputUpdated = probeSet->output != nullptr;
        }
    }
}

void MultithreadCpuUpdateManager::Solve(std::vector<SystemState*>& systems)
{
    if (systems.empty())
        return;
    const float scale = m_WorkerProperties.indirectOutputScale * m_WorkerProperties.bounceScale;

    // Bound on this thread; the workers only write the bound pixels.
    SolveWork work;
    std::vector<CpuSystem*> bound;
    for (SystemState* state : systems) {
        CpuSystem& system = *state->system;
        uint8_t* pixels = system.GetOutputPixels(0);
        if (!pixels)
            pixels = system.BindOutput(0);
        SolveJob job{};
        job.pixels = pixels;
        job.rowBytes = system.GetOutputRowBytes(0);
        job.width = system.GetOutputWidth();
        job.height = system.GetOutputHeight();
        // Leaves the system out of this update; its inputLighting keeps the values of its last
        // solve.
        if (!pixels || job.rowBytes < job.width * 4)
            continue;
        GetTextureAlbedoSize(state->system->GetCore(), job.albedoWidth, job.albedoHeight);
        job.albedo = state->albedo.empty() ? nullptr : state->albedo.data();
        const float* mean = nullptr;
        for (const auto& entry : m_Environments)
            if (entry.first == state->environment)
                mean = entry.second.mean;
        // Each system takes the lights where its own sample points are.
        const std::vector<float>& points = system.GetSamplePoints();
        float lights[3] = {0, 0, 0};
        for (const auto& entry : m_Lights) {
            const float weight = SolveLightWeight(entry.second, points.data(), int32_t(points.size() / 4));
            for (int c = 0; c < 3; ++c)
                lights[c] += entry.second.color[c] * weight;
        }
        // With mean 0.5, a light of colour 2 at weight 0.25 and the default scales 1 and 0.9, a
        // channel is (0.5 + 0.5) * 0.9 = 0.9. The same value is kept in the state for
        // QueueCopyInputLighting.
        for (int c = 0; c < 3; ++c)
            job.light[c] = state->inputLighting[c] = ((mean ? mean[c] : 0.0f) + lights[c]) * scale;
        state->inputLighting[3] = 1.0f;
        // Must come before jobs.push_back: jobs.size() is then the index this job is about to get.
        for (int32_t y = 0; y < job.height; ++y)
            work.rows.emplace_back(uint32_t(work.jobs.size()), y);
        work.jobs.push_back(job);
        bound.push_back(state->system);
    }

    IThreadGroup* group = m_Properties.threadGroup;
    const int32_t threads = group ? group->GetThreadCount() : 0;
    if (threads > 0) {
        std::vector<WorkerTask> tasks(static_cast<size_t>(threads));
        for (int32_t i = 0; i < threads; ++i)
            tasks[size_t(i)] = WorkerTask{&work, nullptr, i};
        // work and tasks live on this stack frame, so Execute must not return before the threads
        // are done with them.
        group->Execute(tasks.data());
    }
    // Whatever no worker took (no threads) is solved here.
    while (RunWorkerStep(&work, 0) != 0) {}
    // Runs once all rows are written. The flag is set before the commit so that an override of
    // CommitUpdatedOutputs can see which output changed.
    for (CpuSystem* system : bound) {
        system->SetOutputUpdated(0, 1);
        system->CommitUpdatedOutputs();
    }
}

}  // namespace gikit
