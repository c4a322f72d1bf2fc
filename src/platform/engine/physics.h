#pragma once
// The physics platform: rigid bodies, colliders, triggers, contacts, ray
// tests and layers.

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/flat_strip.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/physics/mesh_collider.h"
#include "platform/engine/physics/physics_queries.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/physics/triangle_mesh.h"
