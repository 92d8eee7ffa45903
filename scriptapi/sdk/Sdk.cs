// The host activity's advertising and analytics SDKs. Without a host activity every call is
// skipped and IsRewardLoaded answers false. A reward video's result comes back to the script's
// HotFix_Tarvik.ILRMainCall.OnRewarded(id) or OnVideoRewardFail(id), in a later frame.
using System.Runtime.CompilerServices;

public static class SDKMgr
{
    // An analytics event with two arguments, passed on in this order.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SdkSendEvent(string eventName, string firstArgument, string secondArgument);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SdkSendTrackingEvent(string eventName);

    // Asks the host to load a reward video.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void LoadRewardAd();

    // Shows the reward video for the reward `ID`.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void ShowRewardAd(string ID);

    // A reward video is loaded and can be shown.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool IsRewardLoaded();
}

public static class FBMgr
{
    // The event `action` with `label` for the user `uid`.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void PostEvent(string uid, string action, string label);
}
