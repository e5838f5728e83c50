<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>IpAddrView</name>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <source>Login In</source>
        <translation>登录界面</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Updata</source>
        <translation>Updata</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>设备已连接</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>口</source>
        <translation>口</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>INPUT A</source>
        <translation>输入 A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>输入 B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>输入 C</translation>
    </message>
    <message>
        <source>INPUTD</source>
        <translation>INPUTD</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>动态均衡</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>图示均衡</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>参量均衡</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>输出 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>输出 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>输出 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>输出 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>输出 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>输出 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>输出 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>输出 8</translation>
    </message>
    <message>
        <source>FIR</source>
        <translation>FIR</translation>
    </message>
    <message>
        <source>Orvel Files(*.ov)</source>
        <translation>Orvel Files(*.ov)</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>INPUT A</source>
        <translation>输入 A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>输入 B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>输入 C</translation>
    </message>
    <message>
        <source>INPUT D</source>
        <translation>输入 D</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>输出 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>输出 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>输出 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>输出 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>输出 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>输出 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>输出 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>输出 8</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>设备已连接</translation>
    </message>
    <message>
        <source>Device DisConnected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>Setting Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Groups Groups</source>
        <translation>联调组</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>动态均衡</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>图示均衡</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>参量均衡</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存工程</translation>
    </message>
    <message>
        <source>Signal Generator</source>
        <translation>信号发生器</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Comp &amp; Gate</source>
        <translation>压限器 &amp; 噪声门</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>路由</translation>
    </message>
    <message>
        <source>Store to device</source>
        <translation>存储到设备</translation>
    </message>
    <message>
        <source>Recall to device</source>
        <translation>调取预设</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>通道复制成功！</source>
        <translation>通道复制成功！</translation>
    </message>
    <message>
        <source>数据更新完成！</source>
        <translation>数据更新完成！</translation>
    </message>
    <message>
        <source>是否关闭软件！</source>
        <translation>是否关闭软件！</translation>
    </message>
    <message>
        <source>Device Disconnect</source>
        <translation>设备断开</translation>
    </message>
    <message>
        <source>Device Connect</source>
        <translation>设备连接</translation>
    </message>
    <message>
        <source>Connecting, please wait.</source>
        <translation>正在连接，请稍等。</translation>
    </message>
    <message>
        <source>正在连接，请稍等。</source>
        <translation>正在连接，请稍等。</translation>
    </message>
    <message>
        <source>网络异常，请检查相应的接口 !</source>
        <translation>网络异常，请检查相应的接口 !</translation>
    </message>
    <message>
        <source>打开数据</source>
        <translation>打开数据</translation>
    </message>
    <message>
        <source>数据出错！</source>
        <translation>数据出错！</translation>
    </message>
    <message>
        <source>这不是有效的工程文件，未做任何更改！</source>
        <translation>这不是有效的工程文件，未做任何更改！</translation>
    </message>
    <message>
        <source>数据打开完成！</source>
        <translation>数据打开成功！</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>保存数据</translation>
    </message>
    <message>
        <source>数据保存完成！</source>
        <translation>数据保存完成！</translation>
    </message>
    <message>
        <source>请先选中模式！</source>
        <translation>请先选中模式！</translation>
    </message>
    <message>
        <source>设备未连接，预设未保存！</source>
        <translation>设备未连接，预设未保存！</translation>
    </message>
    <message>
        <source>模式保存成功！</source>
        <translation>模式保存成功！</translation>
    </message>
    <message>
        <source>Store To Device</source>
        <translation>存储到设备</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select Preset</source>
        <translation>选择预设</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>请输入密码!</source>
        <translation>请输入密码!</translation>
    </message>
    <message>
        <source>密码错误!</source>
        <translation>密码错误!</translation>
    </message>
    <message>
        <source>System Password</source>
        <translation>系统密码</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>设置文件无法写入，密码设置未保存!</source>
        <translation>设置文件无法写入，密码设置未保存!</translation>
    </message>
    <message>
        <source>请输入正确的密码!</source>
        <translation>请输入正确的密码！</translation>
    </message>
    <message>
        <source>请设置初始密码，并确认密码!</source>
        <translation>请设置初始密码，并确认密码!</translation>
    </message>
    <message>
        <source>程序锁定!</source>
        <translation>程序锁定!</translation>
    </message>
    <message>
        <source>请先解锁,在尝试修改密码!</source>
        <translation>请先解锁,在尝试修改密码!</translation>
    </message>
    <message>
        <source>请输入旧密码!</source>
        <translation>请输入旧密码!</translation>
    </message>
    <message>
        <source>请输入新密码!</source>
        <translation>请输入新密码!</translation>
    </message>
    <message>
        <source>请再输入一次新密码!</source>
        <translation>请再输入一次新密码!</translation>
    </message>
    <message>
        <source>两次输入的新密码不一致!</source>
        <translation>两次输入的新密码不一致!</translation>
    </message>
    <message>
        <source>旧密码错误!</source>
        <translation>旧密码错误!</translation>
    </message>
    <message>
        <source>密码设置成功!</source>
        <translation>密码设置成功!</translation>
    </message>
    <message>
        <source>Password Setting</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>Password On</source>
        <translation>密码开启</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Password Change</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>旧密码</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Confirm New Password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <source>Device Id:</source>
        <translation>设备ID：</translation>
    </message>
    <message>
        <source>Ip Address:</source>
        <translation>IP地址：</translation>
    </message>
</context>
<context>
    <name>SettingView</name>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Password Setting</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>Password On</source>
        <translation>密码开启</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Password Change</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>旧密码</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Confirm New Password</source>
        <translation>确认新密码</translation>
    </message>
    <message>
        <source>Device Id:</source>
        <translation>设备ID：</translation>
    </message>
    <message>
        <source>Ip Address:</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>StoreView</name>
    <message>
        <source>Store To Device</source>
        <translation>存储到设备</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UserPresetView</name>
    <message>
        <source>Select Preset</source>
        <translation>选择预设</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
</context>
</TS>
