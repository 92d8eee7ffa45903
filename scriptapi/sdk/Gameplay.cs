// The gameplay components and level data as scripts see them: the terrain of a level with its
// path and point queries, the level data assets, pointer movement, collision relays and the part
// lists of models.
//
// Events (onArriveWaypoint, onTriggerEnter, ...) hold one delegate each, as the components do: set
// them (`+=` works too, since reading one gives the delegate set last). A delegate that throws is
// written to the error log ("TerrainComponent.onArriveWaypoint threw: ..."); the engine's frame
// goes on.
//
// Level data records (PathWaypointData, SpawnPointData, ThingData) are plain classes: reading a
// list from a MapLevelSetting or a terrain gives a new copy of the shell's values each time, and
// changing it changes nothing in the shell until it is set back (pathWaypointDataList).
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Engine;
using Veltra;

namespace Engine
{
    // A 2D collider of the engine's physics: box, circle, polygon or edge.
    public class Collider2D : Component
    {
        internal Collider2D() {}

        // A trigger reports contacts without pushing anything.
        public bool IsTrigger
        {
            get { return GetIsTrigger(id); }
            set { SetIsTrigger(id, value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetIsTrigger(ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetIsTrigger(ulong id, bool isTrigger);
    }
}

// [SECTION] Level data

// What a waypoint of the level's path does when the path reaches it.
public class PathWaypointData
{
    public int Index;
    // 0 goes on, 1 waits until the script continues the path, 2 waits Arg seconds.
    public int Type;
    public float Arg;

    public PathWaypointData() {}

    public PathWaypointData(int index) { Index = index; }

    // The types as the level editor offers them: label and value.
    public static readonly List<KeyValuePair<string, int>> TypeDropdownList = new List<KeyValuePair<string, int>>
    {
        new KeyValuePair<string, int>("无", 0),
        new KeyValuePair<string, int>("杀死所有怪", 1),
        new KeyValuePair<string, int>("等待(秒)", 2),
    };
}

public class SpawnPointData
{
    // The screen sides monsters may come in from; a flag set.
    [Flags]
    public enum ESpawnSceneDir
    {
        Up = 2,
        Down = 4,
        Left = 8,
        Right = 16,
        All = 30,
    }

    public struct AroundLength
    {
        public float Up;
        public float Down;
        public float Left;
        public float Right;

        public AroundLength(float up, float down, float left, float right)
        {
            Up = up;
            Down = down;
            Left = left;
            Right = right;
        }
    }

    public int TriggerType = 0;
    public int TriggerPoint = 0;
    public float TriggerDelay = 0;
    public int SpawnType = 1;
    public Vector2 SpawnRange = new Vector2(10, 20);
    public Vector2 SpawnInitPoint = new Vector2(0, 0);
    public Vector2 SpawnPointCameraOffset = new Vector2(0, 0);
    public ESpawnSceneDir SpawnSceneDir = ESpawnSceneDir.Up;
    public Vector2 SpawnSceneDis = new Vector2(0.75f, 1);
    public AroundLength SpawnSceneLen = new AroundLength(10, 10, 18, 18);
    public int SpawnWave = 1;
    public int WaveNum = 1;
    public float WaveInterval = 1.0f;
    public int WaveLeftMonster = 0;
    public bool IsRandomList = false;
    public List<int> MonsterList = new List<int>();
}

// An object placed in the level.
public class ThingData
{
    public int ConfigId;
    public int TriggerPoint = -1;
    public float Rotate;
    public Vector2 Postion;
}

// One level's data, loaded with Mgr.Assetbundle.LoadAsset<MapLevelSetting>.
public sealed class MapLevelSetting : DataAsset
{
    public enum EMoveDir
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
    }

    // The script's own record of the level it plays; the shell never reads them.
    public static int NowMapType;
    public static int NowMapLevel;
    public static MapLevelSetting Current;

    internal MapLevelSetting() {}

    public int LevelId
    {
        get { return GetLevelId(id); }
    }

    public int MapType
    {
        get { return GetMapType(id); }
    }

    public Vector2 StartPoint
    {
        get { Vector2 point; GetStartPoint(id, out point); return point; }
    }

    public EMoveDir EnterDir
    {
        get { return (EMoveDir)GetEnterDir(id); }
    }

    public List<PathWaypointData> Waypoints
    {
        get { return JsonMapper.ToList<PathWaypointData>(GetWaypoints(id)); }
    }

    public List<SpawnPointData> SpawnPoints
    {
        get { return JsonMapper.ToList<SpawnPointData>(GetSpawnPoints(id)); }
    }

    public List<ThingData> ThingList
    {
        get { return JsonMapper.ToList<ThingData>(GetThingList(id)); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetLevelId(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetMapType(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetStartPoint(ulong id, out Vector2 point);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetEnterDir(ulong id);

    // The lists as JSON text of the shell's values, mapped onto new script objects.
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetWaypoints(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetSpawnPoints(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetThingList(ulong id);
}

// The level editor's marker for map configuration; it has no data.
public sealed class MapConfigService : DataAsset
{
    internal MapConfigService() {}
}

// [SECTION] Terrain

// A navigation map: the walkable area of a level, its obstacles inflated by the map's radius.
public sealed class NavMapComponent : Component
{
    internal NavMapComponent() {}

    // Inside the outer polygon and outside every obstacle.
    public bool IsValid(Vector2 point)
    {
        return IsValidPoint(id, ref point);
    }

    // The nearest point of the map's edges.
    public Vector2 NearestEdgePoint(Vector2 point)
    {
        Vector2 nearest;
        GetNearestEdgePoint(id, ref point, out nearest);
        return nearest;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool IsValidPoint(ulong id, ref Vector2 point);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetNearestEdgePoint(ulong id, ref Vector2 point, out Vector2 nearest);
}

// Moves its object along a level's path (played by the terrain).
public sealed class TweenPathComponent : Component
{
    internal TweenPathComponent() {}
}

// The root of a level's map. The screen of the queries is the camera's position plus bottonLeft
// to plus topRight; "offset" shrinks it on each side. isFly queries use the map without obstacles.
// A terrain whose map template lacked a part raises InvalidOperationException on every use.
public sealed class TerrainComponent : Component
{
    internal TerrainComponent() {}

    public NavMapComponent NavMap
    {
        get { return GetNavMap(id, false); }
    }

    public NavMapComponent NavMapNoObstacle
    {
        get { return GetNavMap(id, true); }
    }

    public TweenPathComponent TweenPath
    {
        get { return GetTweenPath(id); }
    }

    public Camera Camera
    {
        get { return GetCamera(id); }
    }

    public Transform Gate
    {
        get { SceneObject gate = GetGate(id); return gate == null ? null : gate.Transform; }
    }

    public bool PathIsComplete
    {
        get { return GetPathIsComplete(id); }
    }

    public bool PathIsPause
    {
        get { return GetPathIsPause(id); }
    }

    // The path's time scale while it plays.
    public float PlaySpeed
    {
        get { return GetPlaySpeed(id); }
        set { SetPlaySpeed(id, value); }
    }

    public Vector2 bottonLeft
    {
        get { Vector2 value; GetBottonLeft(id, out value); return value; }
        set { SetBottonLeft(id, ref value); }
    }

    public Vector2 topRight
    {
        get { Vector2 value; GetTopRight(id, out value); return value; }
        set { SetTopRight(id, ref value); }
    }

    // Raised when the path starts or continues, with the index of the waypoint it leaves.
    public Action<int> onStartWaypoint
    {
        get { return GetOnStartWaypoint(id); }
        set { SetOnStartWaypoint(id, value); }
    }

    // Raised at each waypoint the path reaches, after a pausing waypoint has paused it.
    public Action<int> onArriveWaypoint
    {
        get { return GetOnArriveWaypoint(id); }
        set { SetOnArriveWaypoint(id, value); }
    }

    public Action onWaypointComplete
    {
        get { return GetOnWaypointComplete(id); }
        set { SetOnWaypointComplete(id, value); }
    }

    // The behaviour of each waypoint, by index; null for none. Reading gives a copy.
    public List<PathWaypointData> pathWaypointDataList
    {
        get
        {
            string json = GetWaypointList(id);
            return json == null ? null : JsonMapper.ToList<PathWaypointData>(json);
        }
        set { SetWaypointList(id, value == null ? null : JsonMapper.ToJson(value)); }
    }

    public void SetGate(bool isOpen) { SetGateOpen(id, isOpen); }

    // Sets the level label's text; it does not show the label.
    public void SetLvNo(int lvNo) { SetLevelNumber(id, lvNo); }

    public void SetObstacleEnabled(bool isEnabled) { SetObstaclesEnabled(id, isEnabled); }

    // Puts the player under the path object (keeping its local placement) so it travels with it.
    public void SetMainPlayer(Transform mainplayer, bool isFly = false)
    {
        if (mainplayer == null) throw new ArgumentNullException("mainplayer");
        SetPlayer(id, mainplayer.id, isFly);
    }

    public void PathPlay() { Play(id); }

    public void PathPause() { Pause(id); }

    public void PathContinue() { Continue(id); }

    // Clamps `point` into the shrunk screen; true when it changed.
    public bool LimitScreenPoint(ref Vector2 point, float offset = 0.75f)
    {
        return LimitToScreen(id, ref point, offset);
    }

    // A point on the shrunk border is inside.
    public bool IsOutScreen(Vector2 point, float offset = 0.75f)
    {
        return IsOutOfScreen(id, ref point, offset);
    }

    // Moves a point outside the shrunk screen 0.2 units towards the camera; true when it moved.
    public bool ScreenCorrectionPoint(ref Vector2 point, float offset = 0.75f)
    {
        return CorrectIntoScreen(id, ref point, offset);
    }

    // A direction from `origin` that stays on the map and on screen; at most unit length.
    public Vector2 GetValidDirection(Vector2 origin, Vector2 dir, float offset, bool isFly = false)
    {
        Vector2 result;
        ValidDirection(id, ref origin, ref dir, offset, isFly, out result);
        return result;
    }

    // `point` if valid on the map, else its nearest edge point; then clamped into the shrunk screen.
    public Vector2 GetValidPoint(Vector2 point, float offset, bool isFly = false)
    {
        Vector2 result;
        ValidPoint(id, ref point, offset, isFly, out result);
        return result;
    }

    public bool CheckDirection(Vector2 origin, Vector2 dir, float offset, bool isFly = false)
    {
        Vector2 target = origin + dir;
        return InMap(id, ref target, offset, isFly);
    }

    public bool CheckInMap(Vector2 origin, float offset, bool isFly = false)
    {
        return InMap(id, ref origin, offset, isFly);
    }

    // A random valid point of the shrunk screen.
    public Vector2 RandomPoint(float offset, bool isFly = false)
    {
        Vector2 result;
        RandomScreenPoint(id, offset, isFly, out result);
        return result;
    }

    // A random valid point within `range` of the main player (SetMainPlayer first), on screen.
    public Vector2 RandomPointByPlayer(float range, float offset, bool isFly = false)
    {
        Vector2 result;
        RandomPlayerPoint(id, range, offset, isFly, out result);
        return result;
    }

    // Free length along `dir`, sampled every `step` (> 0) units: the first sample off screen ends it
    // at its length, the first off the map at its length plus `obstacleOff`; at most `maxLen`.
    public float RaycastLen(Vector2 origin, Vector2 dir, float offset = 0, bool isFly = false, float step = 0.5f,
                            float maxLen = 30, float obstacleOff = 0.5f)
    {
        return FreeLength(id, ref origin, ref dir, offset, isFly, step, maxLen, obstacleOff);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern NavMapComponent GetNavMap(ulong id, bool noObstacle);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern TweenPathComponent GetTweenPath(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Camera GetCamera(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern SceneObject GetGate(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetPathIsComplete(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetPathIsPause(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetPlaySpeed(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetPlaySpeed(ulong id, float speed);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetBottonLeft(ulong id, out Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetBottonLeft(ulong id, ref Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetTopRight(ulong id, out Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetTopRight(ulong id, ref Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<int> GetOnStartWaypoint(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnStartWaypoint(ulong id, Action<int> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<int> GetOnArriveWaypoint(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnArriveWaypoint(ulong id, Action<int> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action GetOnWaypointComplete(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnWaypointComplete(ulong id, Action handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetWaypointList(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetWaypointList(ulong id, string json);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetGateOpen(ulong id, bool isOpen);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetLevelNumber(ulong id, int lvNo);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetObstaclesEnabled(ulong id, bool isEnabled);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetPlayer(ulong id, ulong player, bool isFly);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Play(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Pause(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Continue(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool LimitToScreen(ulong id, ref Vector2 point, float offset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool IsOutOfScreen(ulong id, ref Vector2 point, float offset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool CorrectIntoScreen(ulong id, ref Vector2 point, float offset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void ValidDirection(ulong id, ref Vector2 origin, ref Vector2 dir, float offset, bool isFly, out Vector2 result);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void ValidPoint(ulong id, ref Vector2 point, float offset, bool isFly, out Vector2 result);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool InMap(ulong id, ref Vector2 point, float offset, bool isFly);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void RandomScreenPoint(ulong id, float offset, bool isFly, out Vector2 result);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void RandomPlayerPoint(ulong id, float range, float offset, bool isFly, out Vector2 result);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float FreeLength(ulong id, ref Vector2 origin, ref Vector2 dir, float offset, bool isFly, float step,
                                   float maxLen, float obstacleOff);
}

// [SECTION] Pointer movement

// Turns a drag outside the UI into a wanted world position for its target, at the physics step:
// onDragState(true) when a drag starts, onMove(wanted position, step seconds) at every later step,
// onDragState(false) at the release.
public sealed class MouseMoveComponent : Component
{
    internal MouseMoveComponent() {}

    public Action<Vector3, float> onMove
    {
        get { return GetOnMove(id); }
        set { SetOnMove(id, value); }
    }

    public Action<bool> onDragState
    {
        get { return GetOnDragState(id); }
        set { SetOnDragState(id, value); }
    }

    // Takes `target` and the primary camera (the first time also the screen's corners).
    public void Initialize(Transform target)
    {
        InitializeTarget(id, target == null ? 0 : target.id);
    }

    // Takes the finger-to-target offset again, after the target was moved by other means.
    public void SetDistanceVector() { TakeDistanceVector(id); }

    // Takes the current primary camera, after a camera change.
    public void ResetMainCamera() { TakeMainCamera(id); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<Vector3, float> GetOnMove(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnMove(ulong id, Action<Vector3, float> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<bool> GetOnDragState(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnDragState(ulong id, Action<bool> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void InitializeTarget(ulong id, ulong target);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void TakeDistanceVector(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void TakeMainCamera(ulong id);
}

// [SECTION] Collision relays

// Tags a combatant (its object or an ancestor of its colliders) for the relays.
public sealed class ColliderData : Component
{
    internal ColliderData() {}

    // Kept for the script; the relays do not read it.
    public int Layer
    {
        get { return GetLayer(id); }
        set { SetLayer(id, value); }
    }

    public int Id
    {
        get { return GetId(id); }
        set { SetId(id, value); }
    }

    // Contacts with this combatant are ignored.
    public bool Invalid
    {
        get { return GetInvalid(id); }
        set { SetInvalid(id, value); }
    }

    // The side; contacts within a side are ignored.
    public int Group
    {
        get { return GetGroup(id); }
        set { SetGroup(id, value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetLayer(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetLayer(ulong id, int value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetId(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetId(ulong id, int value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetInvalid(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetInvalid(ulong id, bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetGroup(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetGroup(ulong id, int value);
}

// Reports a projectile's meaningful contacts as the other side's ColliderData: not its own tag,
// not its own group, not Invalid. An exit whose combatant was destroyed meanwhile passes null.
public sealed class BulletCollider : Component
{
    internal BulletCollider() {}

    // This object's own tag; set it before contacts arrive.
    public ColliderData ColliderData
    {
        get { return GetColliderData(id); }
        set { SetColliderData(id, value == null ? 0 : value.id); }
    }

    // Seconds between stay reports; 0 or less: none.
    public float stayCheckTime
    {
        get { return GetStayCheckTime(id); }
        set { SetStayCheckTime(id, value); }
    }

    public Action<ColliderData> onTriggerEnter
    {
        get { return GetOnTriggerEnter(id); }
        set { SetOnTriggerEnter(id, value); }
    }

    // At most once per stayCheckTime; set it before the bullet's first frame, so that it never sleeps.
    public Action<ColliderData> onTriggerStay
    {
        get { return GetOnTriggerStay(id); }
        set { SetOnTriggerStay(id, value); }
    }

    public Action<ColliderData> onTriggeExit
    {
        get { return GetOnTriggeExit(id); }
        set { SetOnTriggeExit(id, value); }
    }

    // A contact began with something that is no meaningful combatant; raised only while
    // onTriggerEnter is set.
    public Action<Collider2D> onTriggerOther
    {
        get { return GetOnTriggerOther(id); }
        set { SetOnTriggerOther(id, value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern ColliderData GetColliderData(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetColliderData(ulong id, ulong tag);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetStayCheckTime(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetStayCheckTime(ulong id, float seconds);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<ColliderData> GetOnTriggerEnter(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnTriggerEnter(ulong id, Action<ColliderData> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<ColliderData> GetOnTriggerStay(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnTriggerStay(ulong id, Action<ColliderData> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<ColliderData> GetOnTriggeExit(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnTriggeExit(ulong id, Action<ColliderData> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<Collider2D> GetOnTriggerOther(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnTriggerOther(ulong id, Action<Collider2D> handler);
}

// Reports the player's meaningful contacts, as BulletCollider does, without stays.
public sealed class PlayerCollider : Component
{
    internal PlayerCollider() {}

    public ColliderData ColliderData
    {
        get { return GetColliderData(id); }
        set { SetColliderData(id, value == null ? 0 : value.id); }
    }

    public Action<ColliderData> onTriggerEnter
    {
        get { return GetOnTriggerEnter(id); }
        set { SetOnTriggerEnter(id, value); }
    }

    public Action<ColliderData> onTriggeExit
    {
        get { return GetOnTriggeExit(id); }
        set { SetOnTriggeExit(id, value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern ColliderData GetColliderData(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetColliderData(ulong id, ulong tag);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<ColliderData> GetOnTriggerEnter(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnTriggerEnter(ulong id, Action<ColliderData> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<ColliderData> GetOnTriggeExit(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnTriggeExit(ulong id, Action<ColliderData> handler);
}

// [SECTION] Part lists of models (set in their templates; reading gives new lists)

// Where effects and bullets attach.
public sealed class AnchorPointData : Component
{
    internal AnchorPointData() {}

    public List<SceneObject> AnchorList
    {
        get { return new List<SceneObject>(GetAnchorList(id, typeof(SceneObject))); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern SceneObject[] GetAnchorList(ulong id, Type elementType);
}

// Effect nodes of a model, all switched off when it is created.
public sealed class EffectNodeData : Component
{
    internal EffectNodeData() {}

    public List<SceneObject> EffectList
    {
        get { return new List<SceneObject>(GetEffectList(id, typeof(SceneObject))); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern SceneObject[] GetEffectList(ulong id, Type elementType);
}

// The parts of a monster made of several, each with its collider and its nodes.
public sealed class CombineMonsterData : Component
{
    public class CombineMonsterParts
    {
        public Collider2D Collider;
        public List<SceneObject> Nodes = new List<SceneObject>();
    }

    internal CombineMonsterData() {}

    public List<CombineMonsterParts> PartsList
    {
        get
        {
            int count = GetPartCount(id);
            List<CombineMonsterParts> parts = new List<CombineMonsterParts>(count);
            for (int i = 0; i < count; ++i)
            {
                CombineMonsterParts part = new CombineMonsterParts();
                part.Collider = GetPartCollider(id, i);
                part.Nodes.AddRange(GetPartNodes(id, i, typeof(SceneObject)));
                parts.Add(part);
            }
            return parts;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetPartCount(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Collider2D GetPartCollider(ulong id, int index);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern SceneObject[] GetPartNodes(ulong id, int index, Type elementType);
}
