#pragma once
// Everything the game builds from code: every object template and every
// scene, registered from one place. The app calls RegisterContent() once at
// start; it is idempotent.
namespace nautilo::content {

void RegisterContent();

}  // namespace nautilo::content
