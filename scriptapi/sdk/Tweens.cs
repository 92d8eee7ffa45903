// Tweens as scripts see them: a value moved from where it is to an end value over a duration along
// an easing curve, advanced by the engine once a frame.
//
//   Tweens.Scale(popup.Transform, 1f, 0.25f).SetEase(Ease.OutBack).OnComplete(() => ready = true);
//
// A tween advances from the frame after the one it was made in; at its end the value is set to
// exactly the end value, then OnUpdate runs a last time, then OnComplete, once. Each tween belongs
// to a target object: once the target is destroyed the tween ends without calling anything, and
// Tweens.Kill(target) ends the target's tweens. An exception from a getter, setter or callback is
// logged and ends that tween.
using System.Runtime.CompilerServices;

namespace Engine
{
    // Easing curves: how the progress of a tween maps to how far its value has moved. The back
    // curves leave the range between start and end on purpose (InBack pulls back first, OutBack
    // overshoots, then settles).
    public enum Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack }

    public delegate float TweenGetter();
    public delegate void TweenSetter(float value);
    public delegate void TweenCallback();

    // A handle to a tween. Once the tween has completed or been killed, every call on it does
    // nothing. The settings return the handle, to be chained right after making the tween.
    public struct Tween
    {
        readonly ulong id;

        internal Tween(ulong id) { this.id = id; }

        // Neither completed nor killed (it may be paused or waiting for its delay).
        public bool IsActive { get { return IsActiveTween(id); } }
        public bool IsPaused { get { return IsPausedTween(id); } }

        // "From" mode: the value jumps to the tween's end value now and moves back to the value it
        // has at this moment.
        public Tween From() { AsFrom(id); return this; }
        // The default is Ease.OutQuad.
        public Tween SetEase(Ease ease) { WithEase(id, (int)ease); return this; }
        // Seconds (of the tween's own time) before it starts moving.
        public Tween SetDelay(float seconds) { WithDelay(id, seconds); return this; }
        // Multiplies the frame time the tween advances by; negative counts as 0.
        public Tween SetTimeScale(float scale) { WithTimeScale(id, scale); return this; }
        // Advances by real time, whatever Time.TimeScale says (for menus of a paused game).
        public Tween SetUnscaledTime(bool unscaled = true) { WithUnscaledTime(id, unscaled); return this; }
        // Runs after each frame's value has been set.
        public Tween OnUpdate(TweenCallback callback) { WhenUpdated(id, callback); return this; }
        // Runs once, at the end (or when killed with `complete`).
        public Tween OnComplete(TweenCallback callback) { WhenCompleted(id, callback); return this; }

        public void Pause() { PauseTween(id); }
        public void Play() { PlayTween(id); }
        // Ends the tween; with `complete` it first jumps to its end value and runs its callbacks.
        public void Kill(bool complete = false) { KillTween(id, complete); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsActiveTween(ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsPausedTween(ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AsFrom(ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WithEase(ulong id, int ease);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WithDelay(ulong id, float seconds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WithTimeScale(ulong id, float scale);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WithUnscaledTime(ulong id, bool unscaled);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WhenUpdated(ulong id, TweenCallback callback);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WhenCompleted(ulong id, TweenCallback callback);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void PauseTween(ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void PlayTween(ulong id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void KillTween(ulong id, bool complete);
    }

    // Making tweens, and ending them by target.
    public static class Tweens
    {
        // Any float value behind a getter and a setter, belonging to no object (it ends by
        // completing or being killed through its handle).
        public static Tween Value(TweenGetter getter, TweenSetter setter, float endValue, float duration)
        {
            return Value(null, getter, setter, endValue, duration);
        }

        // The same, belonging to `target`: it ends with the target and with Kill(target).
        public static Tween Value(Object target, TweenGetter getter, TweenSetter setter, float endValue, float duration)
        {
            if (getter == null) throw new System.ArgumentNullException("getter");
            if (setter == null) throw new System.ArgumentNullException("setter");
            return new Tween(ValueTween(IdOf(target), getter, setter, endValue, duration));
        }

        // The graphic's colour alpha, kept within 0 to 1 even along an overshooting curve.
        public static Tween Alpha(Graphic graphic, float endAlpha, float duration)
        {
            return new Tween(AlphaTween(Required(graphic, "graphic"), endAlpha, duration));
        }

        // The transform's local scale to `endScale` on every axis; the tween belongs to the
        // transform's scene object.
        public static Tween Scale(Transform transform, float endScale, float duration)
        {
            return new Tween(ScaleTween(Required(transform, "transform"), endScale, duration));
        }

        // Ends every tween of `target` (a scene object, its transform, a graphic, ...); with
        // `complete` each jumps to its end and runs its callbacks. Returns how many were ended.
        public static int Kill(Object target, bool complete = false)
        {
            return KillAll(Required(target, "target"), complete);
        }

        // The tweens of `target` still running.
        public static int ActiveCount(Object target) { return CountActive(Required(target, "target")); }

        static ulong IdOf(Object target) { return ReferenceEquals(target, null) ? 0 : target.id; }

        static ulong Required(Object target, string name)
        {
            if (ReferenceEquals(target, null)) throw new System.ArgumentNullException(name);
            return target.id;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong ValueTween(ulong target, TweenGetter getter, TweenSetter setter, float endValue, float duration);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong AlphaTween(ulong graphic, float endAlpha, float duration);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong ScaleTween(ulong transform, float endScale, float duration);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int KillAll(ulong target, bool complete);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int CountActive(ulong target);
    }
}
