/*
 * Turns UTF-8 text into white images whose alpha holds the glyphs, with an optional grown copy for
 * outlines. Text goes through Filter, which drops code points that no available font provides,
 * then Layout, which breaks it into lines, and then SDL_ttf, whose surface for each line is copied
 * into one image. Measure takes the same first steps but draws nothing. Finished images are cached
 * by text and style, and EndFrame drops those that have gone unused. Fonts are opened on demand
 * and stay open until the destructor.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

constexpr size_t kMaxCachedTexts = 2048;
constexpr int kOutlinePx = 2;

// The glyph mask grown by kOutlinePx in every direction (a round brush), padded to fit.
Image Dilate(const Image& glyphs) {
    const int pad = kOutlinePx, w = glyphs.width() + 2 * pad, h = glyphs.height() + 2 * pad;
    Image out(w, h, Rgba8{255, 255, 255, 0});
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
            uint8_t a = glyphs.At(x, y).a;
            if (a == 0) continue;
            for (int dy = -pad; dy <= pad; ++dy)
                for (int dx = -pad; dx <= pad; ++dx) {
                    // The + 1 rounds the brush: with a pad of 2 the limit is 5, so offset (2, 1)
                    // is painted and (2, 2), at 8, is not.
                    if (dx * dx + dy * dy > pad * pad + 1) continue;
                    Rgba8 p = out.At(x + pad + dx, y + pad + dy);
                    // Overlapping stamps keep the strongest alpha instead of adding up, so soft
                    // glyph edges stay soft in the outline.
                    if (a > p.a) {
                        p.a = a;
                        out.Set(x + pad + dx, y + pad + dy, p);
                    }
                }
        }
    return out;
}

// Decodes one UTF-8 code point; a malformed or cut-off sequence gives U+FFFD and skips one byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<uint8_t>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last byte needed is s[i + extra], so that index must be below the size. A three-byte
    // sequence at i = 5 passes in a string of 8 bytes and fails in one of 7.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
        // Stepping over the lead byte alone lets decoding resume at the byte that broke the
        // sequence, which may itself start a valid character.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Joiners and selectors only shape emoji; with no emoji font they must go with them.
bool IsEmojiShaper(uint32_t cp) {
    // In order: the zero-width joiner, the variation selectors, the skin tones and the tag
    // characters.
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

// Holds the fonts, the font bytes and the finished images. Init must have succeeded before text is
// handled, which is why Printable, Measure and Render ask Available first.
struct TextRasterizer::Impl {
    bool initialised = false;
    bool available = false;
    std::string regularPath, boldPath, emojiPath;
    // Keyed by clamped size and bold. A null value records a failed open, so it isn't tried again.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    // A font reads its file while it is open, so the bytes stay for the whole run.
    std::map<std::string, std::string> fontFiles;
    TTF_Font* emojiFont = nullptr;
    struct Cached {
        TextImage image;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Cached> cache;
    uint64_t frame = 0;

    void Init() {
        if (initialised) return;
        // Set before the steps that can fail, so a failed start is logged once and not retried;
        // available then stays false.
        initialised = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
            return;
        }
        std::string folder = FontFolder();
        regularPath = folder + "/DejaVuSans.ttf";
        boldPath = folder + "/DejaVuSans-Bold.ttf";
        const std::vector<std::string> files = AssetFiles::List(folder);
        // With no bold file in the folder, bold text uses the regular face.
        if (std::find(files.begin(), files.end(), "DejaVuSans-Bold.ttf") == files.end()) boldPath = regularPath;
        for (const std::string& name : files)
            if (name.rfind("emoji-", 0) == 0) emojiPath = folder + "/" + name;
        std::string why;
        // Opening one size proves that the font works. It is kept as the regular size 16 entry, so
        // the probe isn't wasted.
        TTF_Font* probe = Open(regularPath, 16, why);
        if (!probe) {
            Log::Error("text: cannot open font " + regularPath + ": " + why);
            return;
        }
        fonts[{16, false}] = probe;
        available = true;
    }

    TTF_Font* Open(const std::string& path, int size, std::string& why) {
        auto it = fontFiles.find(path);
        if (it == fontFiles.end()) {
            std::string bytes;
            if (!ReadFileText(path, bytes, why, kMaxBinaryAssetBytes)) return nullptr;
            it = fontFiles.emplace(path, std::move(bytes)).first;
        }
        // SDL_ttf reads from these bytes without copying them, and std::map entries don't move
        // when others are added, so the pointer stays valid. The 1 makes SDL_ttf close the stream
        // along with the font.
        TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size())), 1, size);
        if (!f) why = TTF_GetError();
        return f;
    }

    TTF_Font* Font(int size, bool bold) {
        // Clamped before the key is built, so sizes 2 and 4 share one font.
        size = std::clamp(size, 4, 512);
        auto key = std::make_pair(size, bold);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        std::string why;
        TTF_Font* f = Open(bold ? boldPath : regularPath, size, why);
        if (!f) f = Open(regularPath, size, why);
        fonts[key] = f;
        return f;
    }

    TTF_Font* Emoji(int size) {
        if (emojiPath.empty()) return nullptr;
        if (!emojiFont) {
            std::string why;
            emojiFont = Open(emojiPath, size, why);
            // An empty path turns emoji off for the rest of the run: Filter then stops asking for
            // this font and drops the shapers as well.
            if (!emojiFont) emojiPath.clear();
        }
        // One emoji font serves every text size, so its size has to be set again on each call.
        if (emojiFont) TTF_SetFontSize(emojiFont, size);
        return emojiFont;
    }

    // Keeps what the main font (or the emoji font, when one was found) can draw.
    std::string Filter(std::string_view text, TTF_Font* font) {
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size();) {
            uint32_t cp = NextCodePoint(text, i);
            if (cp == '\n') {
                out += '\n';
                continue;
            }
            if (cp == '\t') cp = ' ';
            // Drops the remaining control characters, carriage returns included, so CRLF text
            // breaks on the newline alone.
            if (cp < 0x20 || cp == 0xFFFD) continue;
            // Fonts may claim the selectors and joiners, but alone they only print as boxes.
            if (IsEmojiShaper(cp) && emojiPath.empty()) continue;
            bool inMain = TTF_GlyphIsProvided32(font, cp) != 0;
            if (!inMain && !emojiPath.empty() && !IsEmojiShaper(cp)) {
                TTF_Font* e = Emoji(TTF_FontHeight(font));
                inMain = e && TTF_GlyphIsProvided32(e, cp);
            }
            if (inMain) AppendUtf8(out, cp);
        }
        return out;
    }

    static std::vector<std::string> SplitLines(const std::string& s) {
        // Starting with one line means empty text gives one empty line, and a trailing newline
        // gives an empty last line.
        std::vector<std::string> lines(1);
        for (char c : s) {
            if (c == '\n') lines.emplace_back();
            else lines.back() += c;
        }
        return lines;
    }

    static int Width(TTF_Font* font, const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Greedy word wrap at maxWidth px; a word longer than the line stands alone.
    std::vector<std::string> Layout(TTF_Font* font, const std::string& text, float maxWidth) {
        std::vector<std::string> out;
        for (const std::string& line : SplitLines(text)) {
            // A limit of zero or less turns wrapping off; explicit newlines still split.
            if (maxWidth <= 0) {
                out.push_back(line);
                continue;
            }
            std::string current;
            size_t start = 0;
            // The <= allows one last empty word after a trailing space, which puts that space back
            // on the line.
            while (start <= line.size()) {
                size_t space = line.find(' ', start);
                std::string word = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
                std::string candidate = current.empty() ? word : current + " " + word;
                // If "red fox" fits and "red fox ran" doesn't, "red fox" is pushed and "ran"
                // starts the next line. An empty current takes its word at any width, so no empty
                // line is pushed ahead of an overlong word.
                if (!current.empty() && Width(font, candidate) > maxWidth) {
                    out.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                if (space == std::string::npos) break;
                start = space + 1;
            }
            out.push_back(current);
        }
        return out;
    }
};

TextRasterizer::TextRasterizer() : impl_(std::make_unique<Impl>()) {}

// Fonts are closed here, while impl_ still holds the file bytes they read from.
TextRasterizer::~TextRasterizer() {
    impl_->cache.clear();
    for (auto& [key, f] : impl_->fonts)
        if (f) TTF_CloseFont(f);
    if (impl_->emojiFont) TTF_CloseFont(impl_->emojiFont);
}

TextRasterizer& TextRasterizer::Get() {
    static TextRasterizer instance;
    return instance;
}

std::string TextRasterizer::FontFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("RB_FONT_DIR"); env && *env) return env;
    return AssetFiles::BakedPath("fonts");
}

bool TextRasterizer::Available() {
    impl_->Init();
    return impl_->available;
}

std::string TextRasterizer::Printable(std::string_view text) {
    if (!Available()) return {};
    // Init has already opened this size, so the font isn't null once Available returns true.
    return impl_->Filter(text, impl_->Font(16, false));
}

Vector2 TextRasterizer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    if (!Available()) return {};
    TTF_Font* font = impl_->Font(static_cast<int>(std::lround(style.fontSize)), style.bold);
    if (!font) return {};
    std::string printable = impl_->Filter(text, font);
    if (printable.empty()) return {};
    auto lines = impl_->Layout(font, printable, style.wrap ? maxWidth : 0);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, static_cast<float>(Impl::Width(font, l)));
    float lineHeight = TTF_FontLineSkip(font) * style.lineSpacing;
    // The first line takes the full font height and each further line adds one skip: height 20,
    // skip 24 and three lines give 68.
    float h = lines.empty() ? 0 : TTF_FontHeight(font) + lineHeight * (static_cast<float>(lines.size()) - 1);
    return {w, std::round(h)};
}

TextImage TextRasterizer::Render(std::string_view text, const TextStyle& style, float maxWidth) {
    if (text.empty() || !Available()) return {};
    int size = static_cast<int>(std::lround(style.fontSize));
    // Done before the key is built, so unwrapped text shares one entry whatever width was passed.
    if (!style.wrap) maxWidth = 0;
    // Colours are left out because the images are white: red and blue labels with the same text
    // share a texture. For the outline, just its presence counts. The text comes last, so a '|'
    // inside it can't be taken for a field break.
    std::string key = std::to_string(size) + (style.bold ? "b" : "r") + std::to_string(static_cast<int>(maxWidth)) +
                      "|" + std::to_string(static_cast<int>(style.align)) + "|" +
                      std::to_string(static_cast<int>(style.lineSpacing * 100)) + (style.outline ? "|o|" : "|") +
                      std::string(text);
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) {
        // Marks the entry as used in this frame, which spares it from both evictions below.
        it->second.lastUsed = impl_->frame;
        return it->second.image;
    }
    TTF_Font* font = impl_->Font(size, style.bold);
    if (!font) return {};
    auto lines = impl_->Layout(font, impl_->Filter(text, font), maxWidth);
    int width = 0;
    for (const auto& l : lines) width = std::max(width, Impl::Width(font, l));
    const int lineSkip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing));
    const int height = lines.empty() ? 0 : TTF_FontHeight(font) + lineSkip * (static_cast<int>(lines.size()) - 1);
    // Text with nothing to draw returns an empty result and isn't cached.
    if (width <= 0 || height <= 0) return {};

    Image image(width, height, Rgba8{255, 255, 255, 0});
    for (size_t li = 0; li < lines.size(); ++li) {
        if (lines[li].empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, lines[li].c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) continue;
        // RGBA32 fixes the byte order in memory, so byte 3 of each pixel is alpha on any platform.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) continue;
        int x0 = 0;
        if (style.align == TextAlign::Center) x0 = (width - rgba->w) / 2;
        if (style.align == TextAlign::Right) x0 = width - rgba->w;
        int y0 = static_cast<int>(li) * lineSkip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h && y0 + y < height; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w && x0 + x < width; ++x) {
                uint8_t a = row[x * 4 + 3];
                if (a == 0 || x0 + x < 0) continue;
                Rgba8 p = image.At(x0 + x, y0 + y);
                // Tight line spacing can make neighbouring lines overlap; taking the larger alpha
                // keeps the glyphs of both.
                p.a = std::max(p.a, a);
                image.Set(x0 + x, y0 + y, p);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    TextImage result;
    result.size = {static_cast<float>(width), static_cast<float>(height)};
    if (style.outline) {
        // Dilate reads the image, so this must come before the image is moved into the main
        // texture.
        result.outline = std::make_shared<Texture>("text outline", Dilate(image));
        result.outlinePad = kOutlinePx;
    }
    result.texture = std::make_shared<Texture>("text", std::move(image));
    // A soft limit: entries used in this frame survive, so the cache can pass it when one frame
    // shows that many texts.
    if (impl_->cache.size() >= kMaxCachedTexts)
        std::erase_if(impl_->cache, [&](const auto& entry) { return entry.second.lastUsed != impl_->frame; });
    impl_->cache[key] = {result, impl_->frame};
    return result;
}

void TextRasterizer::EndFrame(int frames) {
    ++impl_->frame;
    const uint64_t keep = static_cast<uint64_t>(std::max(frames, 1));
    // A count below 1 is treated as 1. With 1, an image used in the frame just ended has age 1 and
    // stays, while one last used a frame earlier has age 2 and goes.
    std::erase_if(impl_->cache, [&](const auto& entry) { return impl_->frame - entry.second.lastUsed > keep; });
}

// Drops just the cache's references; a texture that a caller still shares lives on.
void TextRasterizer::ClearCache() { impl_->cache.clear(); }

}  // namespace rb
