// The gun, the snowball thrower and the clay-pigeon trap.
#include "game/objects/Shooters.h"

#include "engine/core/Time.h"
#include "engine/data/FieldChecks.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"

namespace hk {

namespace {
// Teleports `body` to `at` and sends it off at `velocity`, whatever it was doing.
void Throw(Rigidbody2D& body, Vec2 at, Vec2 velocity)
{
    body.SetVelocity({});
    body.SetPosition(at);
    body.SetVelocity(velocity);
}

const auto ThreeProjectiles = Check::MinSize(ProjectileRound::Projectiles);
} // namespace

// --- ProjectileRound -----------------------------------------------------------------------------

void ProjectileRound::Update(const std::vector<Ref<Rigidbody2D>>& bodies, std::vector<float>& times, Vec2 muzzle, Vec2 velocity,
                             float reload, std::string_view sound)
{
    // The lists are checked as they load; a list set from code may still be short.
    if (bodies.size() < Projectiles || times.size() < Projectiles) return;
    for (int i = 0; i < Projectiles; ++i) {
        times[i] -= Time::deltaTime;
        if (times[i] >= 0.0f) continue;
        // A projectile destroyed meanwhile (swept off the field) leaves its turn empty and silent.
        if (Rigidbody2D* body = bodies[i]) {
            Throw(*body, muzzle, velocity);
            AudioManager::Play(sound);
        }
        // Once only: after a long frame the shot comes late rather than twice.
        times[i] += reload;
    }
}

// --- Gun -----------------------------------------------------------------------------------------

void Gun::Reflect(Fields<Gun>& f)
{
    f.Field("bulletVelocity", &Gun::bulletVelocity, Check::Finite);
    f.Field("bulletBodies", &Gun::bulletBodies, ThreeProjectiles);
    f.Field("bulletTimes", &Gun::bulletTimes, Check::All(ThreeProjectiles, Check::Each(Check::Finite)));
}

void Gun::Start() { gunPosition = transform().Position(); }

void Gun::Update()
{
    ProjectileRound::Update(bulletBodies, bulletTimes, gunPosition, Direction * bulletVelocity, ReloadSeconds, "Fire");
}

// --- Snowballs -----------------------------------------------------------------------------------

void Snowballs::Reflect(Fields<Snowballs>& f)
{
    f.Field("bulletVelocity", &Snowballs::bulletVelocity, Check::Finite);
    f.Field("bulletBodies", &Snowballs::bulletBodies, ThreeProjectiles);
    f.Field("bulletTimes", &Snowballs::bulletTimes, Check::All(ThreeProjectiles, Check::Each(Check::Finite)));
    f.Field("direction", &Snowballs::direction, Check::FiniteVec2);
}

void Snowballs::Start() { gunPosition = transform().Position(); }

void Snowballs::Update()
{
    ProjectileRound::Update(bulletBodies, bulletTimes, gunPosition, FiringDirection() * bulletVelocity, ReloadSeconds,
                            "AppleFail");
}

// --- Hunting -------------------------------------------------------------------------------------

void Hunting::Reflect(Fields<Hunting>& f)
{
    f.Field("plates", &Hunting::plates);
    f.Field("delay", &Hunting::delay, Check::Finite);
    f.Field("shootVelocity", &Hunting::shootVelocity, Check::FiniteVec2);
}

void Hunting::Start()
{
    timer = delay;
    shootIndex = 0;
}

void Hunting::Update()
{
    if (shootIndex >= static_cast<int>(plates.size())) return;
    timer -= Time::deltaTime;
    if (timer >= 0.0f) return;
    if (Rigidbody2D* plate = plates[shootIndex]) {
        Throw(*plate, transform().Position(), shootVelocity);
        plate->SetRotation(PlateRotation);
    }
    ++shootIndex;
    timer = delay;
}

HK_REGISTER_COMPONENT(Gun);
HK_REGISTER_COMPONENT(Snowballs);
HK_REGISTER_COMPONENT(Hunting);

} // namespace hk
