// Gameplay components and data that scripts steer or read: the on-screen joystick, the sprite
// frame animation, LookRotation, behaviour trees and skeleton data. The components come from object
// templates; a script finds them with GetComponent<T>().
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Engine;
using Veltra;

// The steering stick. While it is dragged it raises onMove every frame with the movement vector
// (full length once the knob is past 1/1.2 of the radius; a unit vector with IsConstantSpeed) and
// the frame's delta time; onDragState tells when a drag begins (true) and ends (false). An
// exception of a handler is written to the error log and does not stop the frame.
public sealed class JoystickComponent : Engine.Component
{
    internal JoystickComponent() {}

    public Action<Vector2, float> onMove
    {
        get { return GetOnMove(id); }
        set { SetOnMove(id, value); }
    }

    public Action<bool> onDragState
    {
        get { return GetOnDragState(id); }
        set { SetOnDragState(id, value); }
    }

    // While dragging, the ring follows a finger that moves more than 100 units away from it.
    public bool IsFollowMouse
    {
        get { return GetIsFollowMouse(id); }
        set { SetIsFollowMouse(id, value); }
    }

    public bool IsConstantSpeed
    {
        get { return GetIsConstantSpeed(id); }
        set { SetIsConstantSpeed(id, value); }
    }

    // The ring stays where the template put it instead of moving under the press.
    public bool IsFixedPostion
    {
        get { return GetIsFixedPostion(id); }
        set { SetIsFixedPostion(id, value); }
    }

    public bool isDrag
    {
        get { return GetIsDrag(id); }
    }

    // The knob's offset as a share of the radius: 0 to 1 long.
    public Vector2 TouchedAxis
    {
        get { Vector2 axis; GetTouchedAxis(id, out axis); return axis; }
    }

    public Vector2 TouchedAxisNormailzed
    {
        get { Vector2 axis; GetTouchedAxisNormailzed(id, out axis); return axis; }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnMove(ulong id, Action<Vector2, float> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<Vector2, float> GetOnMove(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetOnDragState(ulong id, Action<bool> handler);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Action<bool> GetOnDragState(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetIsFollowMouse(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetIsFollowMouse(ulong id, bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetIsConstantSpeed(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetIsConstantSpeed(ulong id, bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetIsFixedPostion(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetIsFixedPostion(ulong id, bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetIsDrag(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetTouchedAxis(ulong id, out Vector2 axis);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetTouchedAxisNormailzed(ulong id, out Vector2 axis);
}

// A looping frame animation on the object's sprite renderer: one frame every `interval` seconds.
public sealed class SpriteAnimation : Engine.Component
{
    internal SpriteAnimation() {}

    // Resumes from the frame shown.
    public void Play() { PlayFrames(id); }

    // Stops; with a stopIndex other than -1 that frame (modulo the frame count) is shown and kept.
    public void Stop(int stopIndex = -1) { StopAt(id, stopIndex); }

    // Seconds per frame; 0 or less: a frame in every engine frame that takes any time, once playing.
    public float interval
    {
        get { return GetInterval(id); }
        set { SetInterval(id, value); }
    }

    // The frame counter; the frame shown is index modulo FrameCount.
    public int index
    {
        get { return GetIndex(id); }
    }

    public bool isPlay
    {
        get { return GetIsPlay(id); }
    }

    public int FrameCount
    {
        get { return GetFrameCount(id); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void PlayFrames(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void StopAt(ulong id, int stopIndex);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetInterval(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetInterval(ulong id, float value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetIndex(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool GetIsPlay(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int GetFrameCount(ulong id);
}

// Keeps the object's world rotation looking along Forward with Upwards as up (directions only).
public sealed class LookRotation : Engine.Component
{
    internal LookRotation() {}

    public Vector3 Forward
    {
        get { Vector3 value; GetForward(id, out value); return value; }
        set { SetForward(id, ref value); }
    }

    public Vector3 Upwards
    {
        get { Vector3 value; GetUpwards(id, out value); return value; }
        set { SetUpwards(id, ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetForward(ulong id, out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetForward(ulong id, ref Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void GetUpwards(ulong id, out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void SetUpwards(ulong id, ref Vector3 value);
}

namespace BehaviorTree
{
    public enum BTNodeType
    {
        Decorator = 0,
        Selector = 1,
        ActiveSelector = 2,
        Sequence = 3,
        Filter = 4,
        Parallel = 5,
        Moniter = 6,
        Action = 7,
        Condition = 8,
    }
}

// One node of a behaviour tree as the editor stores it; the children nest.
public class BTNodeValue
{
    public bool isRootNode = true;
    public BehaviorTree.BTNodeType NodeType = BehaviorTree.BTNodeType.Selector;
    public List<BTNodeValue> childNodeList = new List<BTNodeValue>();
    // The action or condition script the tree's interpreter runs for the node.
    public string scriptName = "";
    // Its numbers; null when the node stores none.
    public float[] sacriptArgs;
    // Where the editor draws the node.
    public Rect position = new Rect(400, 5, 100, 100);
    public bool isRelease;
}

// A behaviour tree from a bundle: Mgr.Assetbundle.LoadAsset<BTNodeAsset>("Data/BT/Monster.asset", "Monster").
public sealed class BTNodeAsset : Engine.DataAsset
{
    BTNodeValue root;

    internal BTNodeAsset() {}

    // The root node. Read once per script object of the asset; the same nodes come back after that,
    // so an interpreter may keep state in them.
    public BTNodeValue nodeValue
    {
        get
        {
            if (root == null)
            {
                string json = GetNodeValueJson(id);
                if (json == null) return null;
                root = JsonMapper.ToObject<BTNodeValue>(json);
            }
            return root;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string GetNodeValueJson(ulong id);
}

// The data of a skeletal animation: its bones, slots, skins and animations by name, the atlases
// its pictures come from, its scale and its default mix time. It lies at BundlePath(name), as the
// asset AssetName(name):
//
//   SkeletonDataAsset hero = await Mgr.Assetbundle.LoadAsset<SkeletonDataAsset>(
//       SkeletonDataAsset.BundlePath("Hero"), SkeletonDataAsset.AssetName("Hero"));
public sealed class SkeletonDataAsset : Engine.DataAsset
{
    internal SkeletonDataAsset() {}

    // "SkeletonAnimation/<skeletonName>_SkeletonData.asset", after the shell's settings.
    public static string BundlePath(string skeletonName) { return SkeletonBundlePath(skeletonName); }

    // "<skeletonName>_SkeletonData".
    public static string AssetName(string skeletonName) { return SkeletonAssetName(skeletonName); }

    public float Scale
    {
        get { return GetScale(id); }
    }

    // Seconds one animation takes to blend into the next.
    public float DefaultMix
    {
        get { return GetDefaultMix(id); }
    }

    public string[] AtlasAssets
    {
        get { return GetAtlasAssets(id); }
    }

    public string[] Skins
    {
        get { return GetSkins(id); }
    }

    // Parents before their children.
    public string[] BoneNames
    {
        get { return GetBoneNames(id); }
    }

    public string[] SlotNames
    {
        get { return GetSlotNames(id); }
    }

    public string[] AnimationNames
    {
        get { return GetAnimationNames(id); }
    }

    // Seconds; an ArgumentException for an animation the skeleton does not have.
    public float AnimationDuration(string animationName) { return GetAnimationDuration(id, animationName); }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string SkeletonBundlePath(string skeletonName);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string SkeletonAssetName(string skeletonName);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetScale(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetDefaultMix(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetAtlasAssets(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetSkins(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetBoneNames(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetSlotNames(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string[] GetAnimationNames(ulong id);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float GetAnimationDuration(ulong id, string animationName);
}
