// The effect list and the shared effect pictures.
#include "world/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/RenderClass.h"
#include "platform/Utf16.h"
#include "world/SmokeEffect.h"

namespace {

constexpr uint16_t kHeld = 10000;

std::vector<EffectAnim> Stills(int count, int firstCell)
{
    std::vector<EffectAnim> anims(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) anims[static_cast<size_t>(i)].frames = {{static_cast<uint16_t>(firstCell + i), kHeld}};
    return anims;
}

EffectAnim Run(int first, int last, uint16_t duration)
{
    EffectAnim a;
    for (int c = first; c <= last; ++c) a.frames.push_back({static_cast<uint16_t>(c), duration});
    return a;
}

}  // namespace

void EffectManager::Add(EffectData* effect)
{
    if (!effect) return;
    const float z = effect->pos[2];
    // The place is before the first effect, in list order, whose depth is not less than z (the
    // list need not be sorted: effects move in depth). Peers must agree on this order exactly.
    if (updating_) {
        AddWhileUpdating(effect);
        return;
    }
    if (spansStale_) {
        // Most adds find their place among the first few effects; the spans are made only for
        // one that does not.
        const size_t probe = std::min<size_t>(list_.size(), kSpanLength);
        for (size_t at = 0; at < probe; ++at) {
            if (list_[at]->pos[2] < z) continue;
            list_.insert(at, Entry{effect});
            return;
        }
        if (probe == list_.size()) {
            list_.push_back(Entry{effect});
            return;
        }
        MakeSpans();
    }
    for (size_t k = 0; k < spans_.size(); ++k) {
        Span& span = spans_[k];
        if (span.bound < z) continue;  // every effect of the span is less deep than z
        for (uint32_t i = 0; i < span.count; ++i) {
            const size_t at = span.first + i;
            if (list_[at]->pos[2] < z) continue;
            list_.insert(at, Entry{effect});
            ++span.count;
            span.bound = Bound(span.bound, z);
            for (size_t later = k + 1; later < spans_.size(); ++later) ++spans_[later].first;
            if (span.count > 2 * kSpanLength) SplitSpan(k);
            return;
        }
    }
    list_.push_back(Entry{effect});
    if (spans_.empty() || spans_.back().count >= kSpanLength) {
        spans_.push_back(Span{static_cast<uint32_t>(list_.size() - 1), 1, Bound(-std::numeric_limits<float>::infinity(), z)});
    } else {
        ++spans_.back().count;
        spans_.back().bound = Bound(spans_.back().bound, z);
    }
}

void EffectManager::Add(std::unique_ptr<EffectData> effect) { Add(effect.release()); }

void EffectManager::AddWhileUpdating(EffectData* effect)
{
    // The first add of an update notes the effect that follows the one being updated, while the
    // list is still as the update found it.
    if (addsWhileUpdating_ == addsBefore_) following_ = read_ + 1 < list_.size() ? list_[read_ + 1].effect : nullptr;
    ++addsWhileUpdating_;
    const float z = effect->pos[2];
    size_t at = 0;
    while (at < write_ && list_[at]->pos[2] < z) ++at;
    if (at < write_) return InsertWalked(at, effect);
    at = read_;
    while (at < list_.size() && list_[at]->pos[2] < z) ++at;
    // Right before the effect being updated: behind the walk.
    if (at == read_) return InsertWalked(write_, effect);
    list_.insert(at, Entry{effect});
}

void EffectManager::InsertWalked(size_t at, EffectData* effect)
{
    if (write_ < read_) {
        // Into the gap that ended effects left between the two parts.
        for (size_t i = write_; i > at; --i) list_[i] = list_[i - 1];
        list_[at] = Entry{effect};
    } else {
        list_.insert(at, Entry{effect});
        ++read_;
    }
    ++write_;
}

void EffectManager::SplitSpan(size_t k)
{
    Span& span = spans_[k];
    Span second;
    second.first = span.first + kSpanLength;
    second.count = span.count - kSpanLength;
    second.bound = -std::numeric_limits<float>::infinity();
    float bound = -std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < span.count; ++i) {
        const float z = list_[span.first + i]->pos[2];
        if (i < kSpanLength)
            bound = Bound(bound, z);
        else
            second.bound = Bound(second.bound, z);
    }
    span.count = kSpanLength;
    span.bound = bound;
    spans_.insert(spans_.begin() + static_cast<ptrdiff_t>(k) + 1, second);
}

void EffectManager::MakeSpans()
{
    spans_.clear();
    for (size_t i = 0; i < list_.size(); ++i) Extend(i, list_[i]->pos[2]);
    spansStale_ = false;
}

void EffectManager::Update()
{
    updating_ = true;
    // The spans are made again when an add needs them (the walk moves the effects and their depths).
    spans_.clear();
    spansStale_ = true;
    // The walk moves each kept effect down over the places of those that ended before it. Its
    // places live in r and w while the updates add nothing; read_ and write_ show them to an add.
    size_t r = 0, w = 0;
    while (r < list_.size()) {
        Entry* places = list_.data();
        const size_t n = list_.size();
        for (; r < n; ++r) {
            EffectData* effect = places[r].effect;
            // The effects a few places on are read soon, every line of them (most live effects
            // are of four lines); their first touch would otherwise wait.
            if (r + 4 < n) {
                const char* ahead = reinterpret_cast<const char*>(places[r + 4].effect);
                for (size_t line = 0; line < 4; ++line) __builtin_prefetch(ahead + line * EffectPool::kLine);
            }
            bool stays;
            if (effect->kind() == EffectData::Kind::kSmoke) {
                stays = static_cast<SmokeEffect*>(effect)->Step();  // it adds nothing
            } else {
                read_ = r;
                write_ = w;
                const uint32_t adds = addsWhileUpdating_;
                addsBefore_ = adds;
                stays = effect->Update();
                if (addsWhileUpdating_ != adds) {
                    AfterAddingUpdate(effect, stays);
                    break;
                }
            }
            if (stays) {
                places[w++].effect = effect;
            } else {
                delete effect;
            }
        }
        if (r < n) {
            r = read_;
            w = write_;
        }
    }
    list_.truncate(w);
    read_ = write_ = 0;
    updating_ = false;
}

void EffectManager::AfterAddingUpdate(EffectData* effect, bool stays)
{
    // The adds may have moved the effect: read_ follows it.
    auto keep = [this] {
        const Entry kept = list_[read_++];
        list_[write_++] = kept;
    };
    if (stays) {
        keep();
        return;
    }
    ++read_;
    delete effect;
    // The walk goes on with the effect that followed this one before its update: any it added
    // right behind itself wait for the next pass.
    while (read_ < list_.size() && list_[read_].effect != following_) keep();
}

void EffectManager::DrawPass(float cameraX, float cameraY, bool overlay) const
{
    for (const Entry& e : list_) {
        if ((e->overlay != 0) != overlay || e->delay > 0) continue;
        e->Draw(sets_.get(), setCount_, cameraX, cameraY, overlay ? 1000.0f : e->pos[2]);
    }
}

void EffectManager::Draw(float cameraX, float cameraY) const { DrawPass(cameraX, cameraY, false); }

void EffectManager::DrawFrom(float cameraX, float cameraY) const { DrawPass(cameraX, cameraY, true); }

void EffectManager::Clear()
{
    for (Entry& e : list_) delete e.effect;
    list_.clear();
    spans_.clear();
    spansStale_ = false;
}

bool EffectManager::InitTexTable(int32_t n)
{
    if (sets_ || n < 0) return false;
    sets_ = std::make_unique<EffectSet[]>(static_cast<size_t>(n));
    setCount_ = n;
    return true;
}

bool EffectManager::LoadTex()
{
    if (!sets_) return false;
    for (int s = 0; s < 2 && s < setCount_; ++s) {
        EffectSet& set = sets_[static_cast<size_t>(s)];
        set.Release();
        set.tex = std::make_unique<TexData>();
        if (RenderClass::GetInstance()->TexPackOpen(u"data\\image.npf", utf16::FromUtf8(kSharedNames[s]),
                                                    &set.tex->texture, 0, 0, 0)) {
            set.tex->GetSize();
        }
        std::vector<TexRect> cells = SharedCells(s);
        set.tex->InitRect(static_cast<uint32_t>(cells.size()));
        for (size_t i = 0; i < cells.size(); ++i)
            set.tex->SetRect(cells[i].x, cells[i].y, cells[i].w, cells[i].h, static_cast<uint32_t>(i));
        set.anims = SharedAnims(s);
    }
    return true;
}

std::vector<TexRect> EffectManager::SharedCells(int set)
{
    std::vector<TexRect> c;
    auto add = [&](float x, float y, float w, float h) { c.push_back({x, y, w, h}); };
    if (set == 0) {
        for (int k = 0; k < 5; ++k) add(32.0f * k, 0, 32, 32);
        for (int k = 0; k < 4; ++k) add(48.0f * k, 32, 48, 48);
        for (int k = 0; k < 8; ++k) add(64.0f * k, 80, 64, 64);
        add(160, 0, 32, 32);
        for (int k = 0; k < 2; ++k) add(130.0f * k, 144, 130, 130);
        for (int k = 0; k < 4; ++k) add(1.0f + 47.0f * k, 288, 48, 48);
        for (int k = 0; k < 4; ++k) add(1.0f + 47.0f * k, 335, 48, 43);
        add(2, 387, 72, 72);
        add(77, 387, 72, 72);
        add(153, 387, 12, 12);
        add(770, 258, 252, 252);
        add(514, 258, 124, 124);
        add(642, 258, 124, 124);
        add(514, 386, 124, 124);
        for (int k = 0; k < 3; ++k) add(642.0f + 128.0f * k, 2, 124, 124);
        for (int k = 0; k < 3; ++k) add(642.0f + 128.0f * k, 130, 124, 124);
    } else if (set == 1) {
        for (int k = 0; k < 3; ++k) add(2, 2.0f + 128.0f * k, 124, 124);
        for (int k = 0; k < 3; ++k) add(130, 2.0f + 128.0f * k, 124, 124);
        add(2, 386, 124, 124);
        add(396, 2, 7, 76);
        add(429, 2, 7, 76);
        add(440, 2, 7, 76);
        add(394, 81, 6, 6);
        add(421, 81, 6, 6);
        add(430, 81, 6, 6);
        add(451, 2, 60, 60);
    }
    return c;
}

std::vector<EffectAnim> EffectManager::SharedAnims(int set)
{
    if (set == 1) return Stills(14, 0);
    if (set != 0) return {};
    std::vector<EffectAnim> a;
    a.push_back(Run(0, 4, 2));
    a.push_back(Run(5, 8, 3));
    a.push_back(Run(9, 16, 2));
    EffectAnim flash;
    flash.frames = {{17, 2}, {0, kHeld}};
    a.push_back(flash);
    for (EffectAnim& still : Stills(17, 18)) a.push_back(std::move(still));
    a.push_back(Run(35, 40, 6));
    return a;
}
