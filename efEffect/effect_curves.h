// The tween curves of the skill effects beside the shared table's (media/planes/tween.h): a pulse,
// a quick rise and fall, and two flickers drawn from the shared random generator.
#pragma once

// sqrt(x / 0.15) until 0.15, then 1: a quick growth that holds.
float CrystalGrowCurve(double x);
// The crystal's growth, held until 0.6, then falling linearly to 0 at 1.
float HitSparkCurve(double x);
// |sin(10 pi x)|: ten pulses over the life.
float PulseCurve10(double x);
// Open within the first 5 %, held, closed over the last 10 %: x / 0.05, 1, (1 - x) / 0.1.
float QuickEnvelopeCurve(double x);
// 1 when the generator's next value is even, else 0; the fraction is ignored.
float RandomStepCurve(double x);
// 0 when one fresh random bit is set, else the value.
float FlickerAlpha(double x);
