#pragma once
// Constant::AosAdmob: the ad network's published test unit ids for Android,
// sent whenever a real id is missing or the build is a development build.
namespace Velmo::Module::Native {

struct Constant {
  struct AosAdmob {
    static constexpr const char* BANNER_ID_FOR_TEST = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* INTERSTITIAL_FOR_TEST = "ca-app-pub-3940256099942544/1033173712";
  };
};

}  // namespace Velmo::Module::Native
