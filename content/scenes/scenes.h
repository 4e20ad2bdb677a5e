#pragma once
// Every scene the game registers, from one place: the app calls
// RegisterScenes() once at start (later calls do nothing).
namespace nautilo::content {

void RegisterScenes();

}  // namespace nautilo::content
