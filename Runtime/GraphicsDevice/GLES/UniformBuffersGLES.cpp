/*
 * Keeps a CPU copy of each uniform buffer and sends it to GL only when its bytes have changed.
 * Create makes a record, SetBindingSlot gives it a binding point, Write edits the copy, and Flush
 * uploads and binds. Buffers are told apart by name and size together, and the index Find returns
 * serves both parallel vectors. Clear deletes the GL buffers; Forget and the destructor only drop
 * the records.
 */
#include "Runtime/GraphicsDevice/GLES/Internal/UniformBuffersGLES.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <cstring>

UniformBuffersGLES::~UniformBuffersGLES() { Forget(); }

SInt32 UniformBuffersGLES::Find(SInt32 nameID, SInt32 size) const
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i].nameID == nameID && m_Keys[i].size == size)
            return SInt32(i);
    return -1;
}

void UniformBuffersGLES::Create(SInt32 nameID, SInt32 size)
{
    if (size <= 0 || Find(nameID, size) >= 0)
        return;
    Record record;
    record.shadow.assign(size_t(size), 0);
    g_GL.glGenBuffers(1, &record.buffer);
    g_GL.glBindBuffer(GL_UNIFORM_BUFFER, record.buffer);
    g_GL.glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    // Keys and records are added together, so one index fits both.
    m_Keys.push_back(Key{nameID, size});
    m_Records.push_back(std::move(record));
}

SInt32 UniformBuffersGLES::SetBindingSlot(SInt32 nameID, SInt32 slot, SInt32 size)
{
    const SInt32 index = Find(nameID, size);
    if (index >= 0 && slot >= 0)
        m_Records[size_t(index)].slot = SInt16(slot);
    return index;
}

void UniformBuffersGLES::ResetBindingSlots()
{
    for (Record& record : m_Records)
        record.slot = -1;
}

bool UniformBuffersGLES::Write(SInt32 index, SInt32 offset, const void* data, SInt32 length)
{
    if (index < 0 || size_t(index) >= m_Records.size() || offset < 0 || length < 0)
        return false;
    Record& record = m_Records[size_t(index)];
    // The sum is taken in size_t so it cannot overflow. In a 16-byte buffer, offset 12 with length
    // 8 gives 20 and is refused.
    if (size_t(offset) + size_t(length) > record.shadow.size())
        return false;
    UInt8* target = record.shadow.data() + offset;
    if (std::memcmp(target, data, size_t(length)) != 0) {
        std::memcpy(target, data, size_t(length));
        record.dirty = true;
    }
    return true;
}

void UniformBuffersGLES::Flush()
{
    for (Record& record : m_Records) {
        if (record.dirty) {
            g_GL.glBindBuffer(GL_UNIFORM_BUFFER, record.buffer);
            g_GL.glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(record.shadow.size()), record.shadow.data(),
                              GL_DYNAMIC_DRAW);
            g_GL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
            record.dirty = false;
        }
        // A buffer already at its point is not bound again. Slot -1 means unassigned: the data is
        // still uploaded, but nothing is bound.
        if (record.slot >= 0 && record.slot < 16 && m_BindingPoints[record.slot] != record.buffer) {
            g_GL.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(record.slot), record.buffer);
            NoteBufferBinding(GL_UNIFORM_BUFFER, record.buffer);
            m_BindingPoints[record.slot] = record.buffer;
        }
    }
}

// GL never generates the name 0, so a zeroed entry differs from every record and the next Flush
// binds again.
void UniformBuffersGLES::InvalidateBindings() { std::memset(m_BindingPoints, 0, sizeof(m_BindingPoints)); }

void UniformBuffersGLES::Clear()
{
    for (Record& record : m_Records)
        if (record.buffer != 0)
            g_GL.glDeleteBuffers(1, &record.buffer);
    Forget();
}

void UniformBuffersGLES::Forget()
{
    m_Keys.clear();
    m_Records.clear();
    std::memset(m_BindingPoints, 0, sizeof(m_BindingPoints));
}

UInt32 UniformBuffersGLES::GetBufferName(SInt32 index) const
{
    return index >= 0 && size_t(index) < m_Records.size() ? m_Records[size_t(index)].buffer : 0;
}
