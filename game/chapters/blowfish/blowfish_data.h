#pragma once
// BlowfishData: the balloon game's tuning, one shared record per scene. The
// scene's author fills the fields once (Fields); the game reads them through
// the read-only properties. The interval and deviation fields are carried
// for the author's reference only: the generators pace themselves by their
// own settings. Plain value; main thread only.
namespace nautilo {

class BlowfishData {
public:
  // The defaults are the chapter's: 20 balloons fill the gauge, a black fish
  // takes back a little more than half a balloon, and balloons come every
  // second at first and twice as often after 17 pops, so a small child who
  // chases them fills the gauge in about a minute.
  struct Fields {
    // A full gauge ends the game.
    int maxScore = 100;
    // Gauge change per popped balloon.
    int balloonScore = 5;
    // Gauge change per black fish touched (negative: a penalty).
    int blackfishScore = -3;
    // Added to the balloon period and deviation per pop (negative: faster).
    float balloonGenerateAccel = -0.03f;
    // The balloon period changes only while it is above this.
    float balloonGenerateLimit = 0.5f;
    float balloonSpeedMin = 0.4f, balloonSpeedMax = 0.7f;
    float blackfishSpeedMin = 0.3f, blackfishSpeedMax = 0.45f;
    float balloonGenenateInterval = 1.0f, balloonGenerateDeviate = 0.3f;
    float blackfishGenenateInterval = 8.0f, blackfishGenerateDeviate = 2.0f;
  };

  BlowfishData() = default;
  explicit BlowfishData(const Fields& fields) : fields_(fields) {}

  int MaxScore() const { return fields_.maxScore; }
  int BalloonScore() const { return fields_.balloonScore; }
  int BlackfishScore() const { return fields_.blackfishScore; }
  float BalloonGenerateAccel() const { return fields_.balloonGenerateAccel; }
  float BalloonGenerateLimit() const { return fields_.balloonGenerateLimit; }
  float BalloonSpeedMin() const { return fields_.balloonSpeedMin; }
  float BalloonSpeedMax() const { return fields_.balloonSpeedMax; }
  float BlackfishSpeedMin() const { return fields_.blackfishSpeedMin; }
  float BlackfishSpeedMax() const { return fields_.blackfishSpeedMax; }
  float BalloonGenenateInterval() const { return fields_.balloonGenenateInterval; }
  float BalloonGenerateDeviate() const { return fields_.balloonGenerateDeviate; }
  float BlackfishGenenateInterval() const { return fields_.blackfishGenenateInterval; }
  float BlackfishGenerateDeviate() const { return fields_.blackfishGenerateDeviate; }

private:
  Fields fields_;
};

}  // namespace nautilo
