// The float workload of bench_peer_tween on tween.js and GSAP: 2000 looping
// tweens (same ends, durations, easings, restart / yoyo loops) and 500 looping
// two-step sequences, 32 ms frames, 200 frames x 15 rounds, both engines in
// turn. Prints ns per animated value (median and minimum over the rounds).
// Both engines are driven by hand with exact frame times, not by a ticker.
import * as TWEEN from '@tweenjs/tween.js';
import gsap from 'gsap';

const kTweens = 2000, kSequences = 500, kValues = kTweens + kSequences;
const kStepMs = 32, kFrames = 200, kRounds = 15;
const kDurationsMs = [1000, 700, 500, 2000, 1200, 900];
const endOf = (i) => (i % 7) + 1 + (i % 3);  // EndOf(i).x + EndOf(i).y, as the C++ bench
const midOf = (i) => 1 + (i % 5);
const yoyo = (i) => i % 2 === 1;

const tweenJsEases = [
  TWEEN.Easing.Quadratic.Out, TWEEN.Easing.Back.Out, TWEEN.Easing.Sinusoidal.InOut,
  TWEEN.Easing.Linear.None, TWEEN.Easing.Bounce.Out, TWEEN.Easing.Elastic.Out,
];
const gsapEases = ['power1.out', 'back.out(1.70158)', 'sine.inOut', 'none', 'bounce.out', 'elastic.out(1,0.3)'];

function tweenJsSide() {
  const group = new TWEEN.Group();
  const values = Array.from({length: kValues}, () => ({x: 0}));
  for (let i = 0; i < kTweens; ++i) {
    new TWEEN.Tween(values[i], group).to({x: endOf(i)}, kDurationsMs[i % 6]).easing(tweenJsEases[i % 6])
        .repeat(Infinity).yoyo(yoyo(i)).start(0);
  }
  // tween.js has no timelines: a sequence is two chained tweens that start
  // each other again (restart loops only).
  for (let i = 0; i < kSequences; ++i) {
    const v = values[kTweens + i];
    const a = new TWEEN.Tween(v, group).to({x: midOf(i)}, 400).easing(tweenJsEases[i % 6]);
    const b = new TWEEN.Tween(v, group).to({x: endOf(i)}, 300).easing(tweenJsEases[(i + 1) % 6]);
    a.chain(b);
    b.chain(a);
    a.start(0);
  }
  let now = 0;
  return {values, frame() { now += kStepMs; group.update(now); }};
}

function gsapSide() {
  gsap.ticker.remove(gsap.updateRoot);  // we drive the clock
  gsap.ticker.lagSmoothing(0);
  const values = Array.from({length: kValues}, () => ({x: 0}));
  for (let i = 0; i < kTweens; ++i)
    gsap.to(values[i], {x: endOf(i), duration: kDurationsMs[i % 6] / 1000, ease: gsapEases[i % 6], repeat: -1, yoyo: yoyo(i)});
  for (let i = 0; i < kSequences; ++i) {
    const v = values[kTweens + i];
    gsap.timeline({repeat: -1, yoyo: yoyo(i)})
        .to(v, {x: midOf(i), duration: 0.4, ease: gsapEases[i % 6]})
        .to(v, {x: endOf(i), duration: 0.3, ease: gsapEases[(i + 1) % 6]});
  }
  let now = 0;
  return {values, frame() { now += kStepMs / 1000; gsap.updateRoot(now); }};
}

function timeRound(side) {
  const t0 = process.hrtime.bigint();
  for (let f = 0; f < kFrames; ++f) side.frame();
  return Number(process.hrtime.bigint() - t0) / (kFrames * kValues);
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const sides = {'tween.js': tweenJsSide(), GSAP: gsapSide()};
for (const s of Object.values(sides)) for (let f = 0; f < 30; ++f) s.frame();  // warm up, JIT
const times = Object.fromEntries(Object.keys(sides).map((k) => [k, []]));
for (let r = 0; r < kRounds; ++r)
  for (const [k, s] of Object.entries(sides)) times[k].push(timeRound(s));
for (const [k, s] of Object.entries(sides)) {
  if (!s.values.some((v) => v.x > 0)) { console.error(`${k}: nothing moved`); process.exit(1); }
  console.log(`${k.padEnd(9)} ${median(times[k]).toFixed(1).padStart(7)} ns median ${Math.min(...times[k]).toFixed(1).padStart(7)} ns min  per value per frame`);
}
gsap.ticker.sleep();
process.exit(0);  // GSAP's ticker would keep the process alive
