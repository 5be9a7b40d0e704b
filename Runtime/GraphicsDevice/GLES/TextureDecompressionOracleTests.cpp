// The software texture decoders against the GPU's: the same blocks uploaded as a compressed texture, drawn 1:1
// with texel fetches into an RGBA8 target and read back must equal the software output (ASTC within 1, the
// GPU rounding its 16-bit results where the software keeps the top byte). The blocks are pseudo-random with a
// fixed seed: random bits reach every mode of every format.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct OracleFormat {
    const char* name;
    TextureFormat format;
    GLenum glFormat;
    const char* extension;  // null: core OpenGL ES 3.0
    int side;               // block footprint
    int blockBytes;
    int tolerance;
};

bool HasExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))), name) == 0)
            return true;
    return false;
}

GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return shader;
}

class TextureDecompressionOracleTest : public GraphicsDeviceTest {
protected:
    // The texture drawn 1:1 into an RGBA8 target of its size (the shell's kind of framebuffer) and read back, row 0
    // first.
    std::vector<uint8_t> DrawOnGPU(GLenum glFormat, int width, int height, const std::vector<uint8_t>& blocks)
    {
        GLuint texture = 0, vertexArray = 0;
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, width, height, 0, GLsizei(blocks.size()), blocks.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

        const TestFramebuffer target(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

        const GLuint vertex = Compile(GL_VERTEX_SHADER,
                                      "#version 300 es\n"
                                      "void main() {\n"
                                      "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
                                      "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
                                      "}\n");
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER,
                                        "#version 300 es\n"
                                        "precision highp float;\n"
                                        "uniform highp sampler2D image;\n"
                                        "out vec4 colour;\n"
                                        "void main() { colour = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }\n");
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "image"), 0);
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, width, height);
        glDrawArrays(GL_TRIANGLES, 0, 3);

        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vertexArray);
        glUseProgram(0);
        glDeleteProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteTextures(1, &texture);
        return pixels;
    }

    // Fails with the first differing pixels. With skipErrors, blocks the software decodes as the error colour
    // (it takes the LDR profile's view of HDR endpoints, which this GPU decodes anyway) are counted, not compared.
    static int Compare(const std::vector<uint8_t>& gpu, const std::vector<uint8_t>& software, int width,
                       const OracleFormat& f, const std::vector<uint8_t>& blocks, bool skipErrors)
    {
        const int columns = width / f.side;
        int failures = 0, skipped = 0;
        for (int block = 0; block < columns * columns; ++block) {
            const int bx = block % columns * f.side, by = block / columns * f.side;
            auto at = [&](const std::vector<uint8_t>& image, int x, int y) {
                return &image[(size_t(y) * width + x) * 4];
            };
            if (skipErrors) {
                bool error = true;
                for (int y = by; y < by + f.side; ++y)
                    for (int x = bx; x < bx + f.side; ++x)
                        error = error && std::memcmp(at(software, x, y), "\xFF\x00\xFF\xFF", 4) == 0;
                if (error) {
                    ++skipped;
                    continue;
                }
            }
            for (int y = by; y < by + f.side && failures < 8; ++y) {
                for (int x = bx; x < bx + f.side && failures < 8; ++x) {
                    const uint8_t* g = at(gpu, x, y);
                    const uint8_t* s = at(software, x, y);
                    bool same = true;
                    for (int c = 0; c < 4; ++c)
                        same = same && std::abs(int(g[c]) - int(s[c])) <= f.tolerance;
                    if (same)
                        continue;
                    ++failures;
                    testing::Message bytes;
                    for (int b = 0; b < f.blockBytes; ++b)
                        bytes << std::hex << int(blocks[size_t(block * f.blockBytes + b)]) << " ";
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): GPU " << int(g[0]) << "," << int(g[1]) << ","
                                  << int(g[2]) << "," << int(g[3]) << " software " << int(s[0]) << "," << int(s[1])
                                  << "," << int(s[2]) << "," << int(s[3]) << "; block bytes " << bytes;
                }
            }
        }
        return skipped;
    }
};

// ASTC blocks given LDR endpoint modes for all their partitions (one mode field for all): the software and
// the GPU must then agree on every block, the reserved and illegal ones (the error colour) included.
void MakeLDR(std::vector<uint8_t>& blocks, std::mt19937& random)
{
    static const int kLDRModes[10] = {0, 1, 4, 5, 6, 8, 9, 10, 12, 13};
    for (size_t i = 0; i < blocks.size(); i += 16) {
        uint8_t* b = &blocks[i];
        const unsigned mode = unsigned(kLDRModes[random() % 10]);
        unsigned __int128 bits = 0;
        for (int k = 15; k >= 0; --k)
            bits = (bits << 8) | b[k];
        const int partitions = int((bits >> 11) & 3) + 1;
        if (partitions == 1) {
            bits = (bits & ~(unsigned __int128)(15u << 13)) | (unsigned __int128)(mode << 13);
        } else {
            bits = (bits & ~(unsigned __int128)(63u << 23)) | (unsigned __int128)(mode << 25);
        }
        for (int k = 0; k < 16; ++k)
            b[k] = uint8_t(bits >> (8 * k));
    }
}

// ETC1 data never overflows its differential colours: blocks that would are made individual-mode ones.
void MakeETC1(std::vector<uint8_t>& blocks)
{
    for (size_t i = 0; i < blocks.size(); i += 8) {
        uint8_t* b = &blocks[i];
        if ((b[3] & 2) == 0)
            continue;
        bool overflow = false;
        for (int c = 0; c < 3; ++c) {
            const int base = b[c] >> 3, delta = ((b[c] & 7) ^ 4) - 4;
            overflow = overflow || base + delta < 0 || base + delta > 31;
        }
        if (overflow)
            b[3] &= ~2;
    }
}

TEST_F(TextureDecompressionOracleTest, SoftwareDecodeEqualsTheGPUs)
{
    const OracleFormat kFormats[] = {
        {"DXT1", kTexFormatDXT1, 0x83F1, "GL_EXT_texture_compression_s3tc", 4, 8, 0},
        {"DXT3", kTexFormatDXT3, 0x83F2, "GL_EXT_texture_compression_s3tc", 4, 16, 0},
        {"DXT5", kTexFormatDXT5, 0x83F3, "GL_EXT_texture_compression_s3tc", 4, 16, 0},
        {"ETC1", kTexFormatETC_RGB4, 0x8D64, "GL_OES_compressed_ETC1_RGB8_texture", 4, 8, 0},
        {"ETC2 RGB", kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, nullptr, 4, 8, 0},
        {"ETC2 RGBA1", kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, nullptr, 4, 8, 0},
        {"ETC2 RGBA8", kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, nullptr, 4, 16, 0},
        {"EAC R11", kTexFormatEAC_R, GL_COMPRESSED_R11_EAC, nullptr, 4, 8, 0},
        {"EAC R11 signed", kTexFormatEAC_R_SIGNED, GL_COMPRESSED_SIGNED_R11_EAC, nullptr, 4, 8, 0},
        {"EAC RG11", kTexFormatEAC_RG, GL_COMPRESSED_RG11_EAC, nullptr, 4, 16, 0},
        {"EAC RG11 signed", kTexFormatEAC_RG_SIGNED, GL_COMPRESSED_SIGNED_RG11_EAC, nullptr, 4, 16, 0},
        {"ASTC 4x4", TextureFormat(54), 0x93B0, "GL_KHR_texture_compression_astc_ldr", 4, 16, 1},
        {"ASTC 5x5", TextureFormat(55), 0x93B2, "GL_KHR_texture_compression_astc_ldr", 5, 16, 1},
        {"ASTC 6x6", TextureFormat(56), 0x93B4, "GL_KHR_texture_compression_astc_ldr", 6, 16, 1},
        {"ASTC 8x8", TextureFormat(57), 0x93B7, "GL_KHR_texture_compression_astc_ldr", 8, 16, 1},
        {"ASTC 10x10", TextureFormat(58), 0x93BB, "GL_KHR_texture_compression_astc_ldr", 10, 16, 1},
        {"ASTC 12x12", TextureFormat(59), 0x93BD, "GL_KHR_texture_compression_astc_ldr", 12, 16, 1},
    };
    std::mt19937 random(29);
    for (const OracleFormat& f : kFormats) {
        SCOPED_TRACE(f.name);
        if (f.extension != nullptr && !HasExtension(f.extension)) {
            ADD_FAILURE() << "the GPU lacks " << f.extension;
            continue;
        }
        // ASTC runs twice: blocks with LDR endpoint modes, compared whole, then raw random blocks (which reach
        // the per-partition mode fields) compared where the software decodes them.
        for (int pass = 0; pass < (f.tolerance > 0 ? 2 : 1); ++pass) {
            const int blocksPerSide = pass == 0 ? 16 : 48, width = f.side * blocksPerSide, height = width;
            std::vector<uint8_t> blocks(size_t(blocksPerSide) * blocksPerSide * f.blockBytes);
            for (uint8_t& b : blocks)
                b = uint8_t(random());
            if (f.format == kTexFormatETC_RGB4)
                MakeETC1(blocks);
            if (f.tolerance > 0 && pass == 0)
                MakeLDR(blocks, random);
            std::vector<uint8_t> software(size_t(width) * height * 4, 0xCD);
            ASSERT_TRUE(
                DecompressNativeTextureFormat(f.format, width, height, blocks.data(), width, height, software.data()));
            const int skipped =
                Compare(DrawOnGPU(f.glFormat, width, height, blocks), software, width, f, blocks, pass == 1);
            // Random bits are mostly reserved or illegal encodings; some blocks must still be compared.
            EXPECT_LT(skipped, blocksPerSide * blocksPerSide - 8);
        }
    }
}

}  // namespace
