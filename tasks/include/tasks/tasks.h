#pragma once
// Everything a task body needs: CTask<T>, RoutineBase and its waits, resumers, RoutineManager.
#include "tasks/ctask.h"
#include "tasks/resumer.h"
#include "tasks/routine_base.h"
#include "tasks/routine_manager.h"
#include "tasks/waits.h"
