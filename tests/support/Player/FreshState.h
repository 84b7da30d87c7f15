// Whether the player's per-scene structs equal fresh ones. FirstStale answers the name of the first field that
// differs from a fresh struct's, or "" when none does. Each unpacks its struct with a structured binding, which
// stops compiling when a field is added to the struct and not here; fresh vectors hold nothing and own no memory,
// so a vector counts as fresh only when it has given its memory back too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "QenPlyr.h"

namespace fresh
{

template <class T> bool Same(const T& value, const T& fresh)
{
    return value == fresh;
}
inline bool Same(const _D3DVECTOR& value, const _D3DVECTOR& fresh)
{
    return value.x == fresh.x && value.y == fresh.y && value.z == fresh.z;
}
inline bool Same(const Quaternion& value, const Quaternion& fresh)
{
    return value.x == fresh.x && value.y == fresh.y && value.z == fresh.z && value.w == fresh.w;
}
template <class T, std::size_t N> bool Same(const T (&value)[N], const T (&fresh)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (!Same(value[i], fresh[i])) return false;
    return true;
}
template <class T> bool Same(const std::vector<T>& value, const std::vector<T>& fresh)
{
    return value.size() == fresh.size() && value.capacity() == fresh.capacity();
}
inline bool Same(const RecordObjectIndex& value, const RecordObjectIndex&)
{
    return value.Empty();
}
inline bool Same(const PICKREC& value, const PICKREC& fresh)
{
    const auto& [hit, object, attribute, name, link, sound, animationGroup, depth] = value;
    return Same(hit, fresh.hit) && Same(object, fresh.object) && Same(attribute, fresh.attribute) &&
           Same(name, fresh.name) && Same(link, fresh.link) && Same(sound, fresh.sound) &&
           Same(animationGroup, fresh.animationGroup) && Same(depth, fresh.depth);
}

// Inside a FirstStale: the field bound under its own name against the fresh struct's.
#define KUB_FRESH(field)                                                                                               \
    if (!Same(field, fresh.field)) return #field

inline std::string FirstStale(const SceneState& state)
{
    const SceneState fresh;
    const auto& [animGroups, unitScale, sceneLoaded, retryCount, onLoadPending, files, currentFileId] = state;
    KUB_FRESH(animGroups);
    KUB_FRESH(unitScale);
    KUB_FRESH(sceneLoaded);
    KUB_FRESH(retryCount);
    KUB_FRESH(onLoadPending);
    KUB_FRESH(files);
    KUB_FRESH(currentFileId);
    return "";
}

inline std::string FirstStale(const SceneDrawState& state)
{
    const SceneDrawState fresh;
    const auto& [sortBuffer, sortBufferSize, segmentVisibility, bkImage, fileBkImage, envTexture, particleTexture,
                 normalizeCubeMap, controllerTextures, camIconTexture, anchorTexture, lightCount, guideImage,
                 defaultGuideImage, backdropFile, backdropTexture, backdropRect, backdropScale, backdropAngle] = state;
    KUB_FRESH(sortBuffer);
    KUB_FRESH(sortBufferSize);
    KUB_FRESH(segmentVisibility);
    KUB_FRESH(bkImage);
    KUB_FRESH(fileBkImage);
    KUB_FRESH(envTexture);
    KUB_FRESH(particleTexture);
    KUB_FRESH(normalizeCubeMap);
    KUB_FRESH(controllerTextures);
    KUB_FRESH(camIconTexture);
    KUB_FRESH(anchorTexture);
    KUB_FRESH(lightCount);
    KUB_FRESH(guideImage);
    KUB_FRESH(defaultGuideImage);
    KUB_FRESH(backdropFile);
    KUB_FRESH(backdropTexture);
    KUB_FRESH(backdropRect);
    KUB_FRESH(backdropScale);
    KUB_FRESH(backdropAngle);
    return "";
}

inline std::string FirstStale(const ViewState& state)
{
    const ViewState fresh;
    const auto& [orbitCenter, homeOrbitCenter, orbitDistance, homeOrbitDistance, homeCameraPosition, homeCameraRotation,
                 cameraHistory, viewMode, zoom, topZoom, gamepadState, cameraQuaternion] = state;
    KUB_FRESH(orbitCenter);
    KUB_FRESH(homeOrbitCenter);
    KUB_FRESH(orbitDistance);
    KUB_FRESH(homeOrbitDistance);
    KUB_FRESH(homeCameraPosition);
    KUB_FRESH(homeCameraRotation);
    KUB_FRESH(cameraHistory);
    KUB_FRESH(viewMode);
    KUB_FRESH(zoom);
    KUB_FRESH(topZoom);
    KUB_FRESH(gamepadState);
    KUB_FRESH(cameraQuaternion);
    return "";
}

inline std::string FirstStale(const EditState& state)
{
    const EditState fresh;
    const auto& [addingObject, urmode, pick, measuring, measurePoints, measureEnds, groupingmode, selectedAttribute,
                 selected, batchUpdate, hitObject, hitAttribute, spinObject] = state;
    KUB_FRESH(addingObject);
    KUB_FRESH(urmode);
    KUB_FRESH(pick);
    KUB_FRESH(measuring);
    KUB_FRESH(measurePoints);
    KUB_FRESH(measureEnds);
    KUB_FRESH(groupingmode);
    KUB_FRESH(selectedAttribute);
    KUB_FRESH(selected);
    KUB_FRESH(batchUpdate);
    KUB_FRESH(hitObject);
    KUB_FRESH(hitAttribute);
    KUB_FRESH(spinObject);
    return "";
}

inline std::string FirstStale(const RoomPlan& state)
{
    const RoomPlan fresh;
    const auto& [extents, planPoints, planPoints2, planSegments, madoriConverted, attachWall, tatamiCount,
                 tatamiDivisions] = state;
    KUB_FRESH(extents);
    KUB_FRESH(planPoints);
    KUB_FRESH(planPoints2);
    KUB_FRESH(planSegments);
    KUB_FRESH(madoriConverted);
    KUB_FRESH(attachWall);
    KUB_FRESH(tatamiCount);
    KUB_FRESH(tatamiDivisions);
    return "";
}

inline std::string FirstStale(const DocumentRecords& state)
{
    const DocumentRecords fresh;
    const auto& [chunks, orvMinor, objParams, atrParams, groups, groupCount, mergedCount, sequences, groupNumbers,
                 sequenceNumbers, recordObjects] = state;
    KUB_FRESH(chunks);
    KUB_FRESH(orvMinor);
    KUB_FRESH(objParams);
    KUB_FRESH(atrParams);
    KUB_FRESH(groups);
    KUB_FRESH(groupCount);
    KUB_FRESH(mergedCount);
    KUB_FRESH(sequences);
    KUB_FRESH(groupNumbers);
    KUB_FRESH(sequenceNumbers);
    KUB_FRESH(recordObjects);
    return "";
}

#undef KUB_FRESH

// Every per-scene struct of the player, by name, with its first stale field ("" when fresh).
inline std::vector<std::pair<std::string, std::string>> StaleSceneState(const CQenPlyr& p)
{
    return {{"scene", FirstStale(p.scene)}, {"sceneDraw", FirstStale(p.sceneDraw)}, {"view", FirstStale(p.view)},
            {"edit", FirstStale(p.edit)},   {"plan", FirstStale(p.plan)},           {"records", FirstStale(p.records)}};
}

} // namespace fresh
