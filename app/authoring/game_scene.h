#pragma once

class Scene;

// Authors the whole game scene into `scene`, as the editor would hold it: camera, boards, managers with
// their field values, templates, content names, interface and sounds. Awake hooks run once every authored
// field is in place.
void BuildGameScene(Scene& scene);
