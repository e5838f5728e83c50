<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ChCopyView</name>
    <message>
        <source>Channle Copy</source>
        <translation>Channel Copy</translation>
    </message>
    <message>
        <source>In</source>
        <translation>In</translation>
    </message>
    <message>
        <source>=&gt;</source>
        <translation>=&gt;</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DPeqDrawView</name>
    <message>
        <source>%1(Gain:%2dB Q:%3 Freq:%4Hz)</source>
        <translation>%1(Gain:%2dB Q:%3 Freq:%4Hz)</translation>
    </message>
    <message>
        <source>L(Freq:%1Hz)</source>
        <translation>L(Freq:%1Hz)</translation>
    </message>
    <message>
        <source>H(Freq:%1Hz)</source>
        <translation>H(Freq:%1Hz)</translation>
    </message>
    <message>
        <source>EQ BYPASS</source>
        <translation>EQ BYPASS</translation>
    </message>
</context>
<context>
    <name>DeqView</name>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>滤波器类型</source>
        <translation>Filter types</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>最大效果</source>
        <translation>Maximum Effect</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
</context>
<context>
    <name>EqualizerView</name>
    <message>
        <source>HP</source>
        <translation>HP</translation>
    </message>
    <message>
        <source>LP</source>
        <translation>LP</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>相位曲线</source>
        <translation>Phase</translation>
    </message>
</context>
<context>
    <name>FirView</name>
    <message>
        <source>FIR Filter Type</source>
        <translation>FIR Filter Type</translation>
    </message>
    <message>
        <source>FIR Bypass</source>
        <translation>FIR Bypass</translation>
    </message>
    <message>
        <source>Low Pass</source>
        <translation>Low Pass</translation>
    </message>
    <message>
        <source>High Pass</source>
        <translation>High Pass</translation>
    </message>
    <message>
        <source>Band Pass</source>
        <translation>Band Pass</translation>
    </message>
    <message>
        <source>BandStop</source>
        <translation>BandStop</translation>
    </message>
    <message>
        <source>External filter</source>
        <translation>External filter</translation>
    </message>
    <message>
        <source>Import FIR File</source>
        <translation>Import FIR File</translation>
    </message>
    <message>
        <source>Export FIR File</source>
        <translation>Export FIR File</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Starting Frequency</source>
        <translation>Starting Frequency</translation>
    </message>
    <message>
        <source>Freq(Hz)</source>
        <translation>Freq(Hz)</translation>
    </message>
    <message>
        <source>Cutoff Frequency</source>
        <translation>Cutoff Frequency</translation>
    </message>
    <message>
        <source>Num.Taps</source>
        <translation>Num.Taps</translation>
    </message>
    <message>
        <source>Window Type</source>
        <translation>Window Type</translation>
    </message>
    <message>
        <source>Atten[dB]</source>
        <translation>Atten[dB]</translation>
    </message>
    <message>
        <source>Att [dB]</source>
        <translation>Att [dB]</translation>
    </message>
    <message>
        <source>Orvel Files(*.fir)</source>
        <translation>Orvel Files(*.fir)</translation>
    </message>
    <message>
        <source>Orvel Files(*.txt *.csv)</source>
        <translation>Orvel Files(*.txt *.csv)</translation>
    </message>
</context>
<context>
    <name>IpAddrView</name>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>KTToolBtn</name>
    <message>
        <source>Button Text</source>
        <translation>Button Text</translation>
    </message>
</context>
<context>
    <name>LinkView</name>
    <message>
        <source>Link Selection</source>
        <translation>Link Selection</translation>
    </message>
    <message>
        <source>InA</source>
        <translation>InA</translation>
    </message>
    <message>
        <source>InB</source>
        <translation>InB</translation>
    </message>
    <message>
        <source>InC</source>
        <translation>InC</translation>
    </message>
    <message>
        <source>InD</source>
        <translation>InD</translation>
    </message>
    <message>
        <source>Out1</source>
        <translation>Out1</translation>
    </message>
    <message>
        <source>Out2</source>
        <translation>Out2</translation>
    </message>
    <message>
        <source>Out3</source>
        <translation>Out3</translation>
    </message>
    <message>
        <source>Out4</source>
        <translation>Out4</translation>
    </message>
    <message>
        <source>Out5</source>
        <translation>Out5</translation>
    </message>
    <message>
        <source>Out6</source>
        <translation>Out6</translation>
    </message>
    <message>
        <source>Out7</source>
        <translation>Out7</translation>
    </message>
    <message>
        <source>Out8</source>
        <translation>Out8</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <source>Login In</source>
        <translation>Login In</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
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
        <translation>Project</translation>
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
        <translation>Setting</translation>
    </message>
    <message>
        <source>Updata</source>
        <translation>Updata</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>Device Connected</translation>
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
        <translation>INPUT A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>INPUT B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>INPUT C</translation>
    </message>
    <message>
        <source>INPUTD</source>
        <translation>INPUTD</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>DEQ</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>OUTPUT 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>OUTPUT 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>OUTPUT 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>OUTPUT 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>OUTPUT 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>OUTPUT 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>OUTPUT 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>OUTPUT 8</translation>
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
    <name>PeqView</name>
    <message>
        <source>Freq</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source> Q  </source>
        <translation> Q  </translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>INPUT A</source>
        <translation>INPUT A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>INPUT B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>INPUT C</translation>
    </message>
    <message>
        <source>INPUT D</source>
        <translation>INPUT D</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>OUTPUT 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>OUTPUT 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>OUTPUT 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>OUTPUT 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>OUTPUT 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>OUTPUT 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>OUTPUT 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>OUTPUT 8</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>Device Connected</translation>
    </message>
    <message>
        <source>Device DisConnected</source>
        <translation>Device Disconnected</translation>
    </message>
    <message>
        <source>Setting Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Groups Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>DEQ</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Signal Generator</source>
        <translation>Signal Generator</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Comp &amp; Gate</source>
        <translation>Comp &amp; Gate</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Store to device</source>
        <translation>Store to device</translation>
    </message>
    <message>
        <source>Recall to device</source>
        <translation>Recall to device</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>通道复制成功！</source>
        <translation>Channel copied successfully!</translation>
    </message>
    <message>
        <source>数据更新完成！</source>
        <translation>Data update complete!</translation>
    </message>
    <message>
        <source>是否关闭软件！</source>
        <translation>Whether to close the software!</translation>
    </message>
    <message>
        <source>Device Disconnect</source>
        <translation>Device Disconnect</translation>
    </message>
    <message>
        <source>Device Connect</source>
        <translation>Device Connect</translation>
    </message>
    <message>
        <source>Connecting, please wait.</source>
        <translation>Connecting, please wait.</translation>
    </message>
    <message>
        <source>正在连接，请稍等。</source>
        <translation>Connecting, please wait.</translation>
    </message>
    <message>
        <source>网络异常，请检查相应的接口 !</source>
        <translation>The network is abnormal, please check the corresponding interface!</translation>
    </message>
    <message>
        <source>打开数据</source>
        <translation>Open Data</translation>
    </message>
    <message>
        <source>数据出错！</source>
        <translation>Data error!</translation>
    </message>
    <message>
        <source>这不是有效的工程文件，未做任何更改！</source>
        <translation>This is not a valid project file; nothing was changed!</translation>
    </message>
    <message>
        <source>数据打开完成！</source>
        <translation>Data opened successfully!</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>Save Data</translation>
    </message>
    <message>
        <source>数据保存完成！</source>
        <translation>Data saving is complete!</translation>
    </message>
    <message>
        <source>Nosie Gate</source>
        <translation>Noise Gate</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Attck</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Comperssor</source>
        <translation>Compressor</translation>
    </message>
    <message>
        <source>CH:</source>
        <translation>CH:</translation>
    </message>
    <message>
        <source>Comperssor mode</source>
        <translation>Compressor mode</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Soft</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>Signal Type</source>
        <translation>Signal Type</translation>
    </message>
    <message>
        <source>Frequency(Hz):</source>
        <translation>Frequency(Hz):</translation>
    </message>
    <message>
        <source>Sweep Time:</source>
        <translation>Sweep Time:</translation>
    </message>
    <message>
        <source>Output Level:</source>
        <translation>Output Level:</translation>
    </message>
    <message>
        <source>Analog Output Channel:</source>
        <translation>Analog Output Channel:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Output 1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Output 2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Output 3</source>
        <translation>Output 3</translation>
    </message>
    <message>
        <source>Output 4</source>
        <translation>Output 4</translation>
    </message>
    <message>
        <source>Output 5</source>
        <translation>Output 5</translation>
    </message>
    <message>
        <source>Output 6</source>
        <translation>Output 6</translation>
    </message>
    <message>
        <source>Output 7</source>
        <translation>Output 7</translation>
    </message>
    <message>
        <source>Output 8</source>
        <translation>Output 8</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>InA</source>
        <translation>InA</translation>
    </message>
    <message>
        <source>InB</source>
        <translation>InB</translation>
    </message>
    <message>
        <source>InC</source>
        <translation>InC</translation>
    </message>
    <message>
        <source>InD</source>
        <translation>InD</translation>
    </message>
    <message>
        <source>Out1</source>
        <translation>Out1</translation>
    </message>
    <message>
        <source>Out2</source>
        <translation>Out2</translation>
    </message>
    <message>
        <source>Out3</source>
        <translation>Out3</translation>
    </message>
    <message>
        <source>Out4</source>
        <translation>Out4</translation>
    </message>
    <message>
        <source>Out5</source>
        <translation>Out5</translation>
    </message>
    <message>
        <source>Out6</source>
        <translation>Out6</translation>
    </message>
    <message>
        <source>Out7</source>
        <translation>Out7</translation>
    </message>
    <message>
        <source>Out8</source>
        <translation>Out8</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Link Selection</source>
        <translation>Link Selection</translation>
    </message>
    <message>
        <source>Channle Copy</source>
        <translation>Channel Copy</translation>
    </message>
    <message>
        <source>In</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>IN A</source>
        <translation>IN A</translation>
    </message>
    <message>
        <source>IN B</source>
        <translation>IN B</translation>
    </message>
    <message>
        <source>IN C</source>
        <translation>IN C</translation>
    </message>
    <message>
        <source>IN D</source>
        <translation>IN D</translation>
    </message>
    <message>
        <source>OUT 1</source>
        <translation>OUT 1</translation>
    </message>
    <message>
        <source>OUT 2</source>
        <translation>OUT 2</translation>
    </message>
    <message>
        <source>OUT 3</source>
        <translation>OUT 3</translation>
    </message>
    <message>
        <source>OUT 4</source>
        <translation>OUT 4</translation>
    </message>
    <message>
        <source>OUT 5</source>
        <translation>OUT 5</translation>
    </message>
    <message>
        <source>OUT 6</source>
        <translation>OUT 6</translation>
    </message>
    <message>
        <source>OUT 7</source>
        <translation>OUT 7</translation>
    </message>
    <message>
        <source>OUT 8</source>
        <translation>OUT 8</translation>
    </message>
    <message>
        <source>CH</source>
        <translation>CH</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>RESET</translation>
    </message>
    <message>
        <source>FIR Bypass</source>
        <translation>FIR Bypass</translation>
    </message>
    <message>
        <source>Low Pass</source>
        <translation>Low Pass</translation>
    </message>
    <message>
        <source>High Pass</source>
        <translation>High Pass</translation>
    </message>
    <message>
        <source>Band Pass</source>
        <translation>Band Pass</translation>
    </message>
    <message>
        <source>BandStop</source>
        <translation>BandStop</translation>
    </message>
    <message>
        <source>External filter</source>
        <translation>External filter</translation>
    </message>
    <message>
        <source>写入成功！</source>
        <translation>Write successful!</translation>
    </message>
    <message>
        <source>Open Data</source>
        <translation>Open Data</translation>
    </message>
    <message>
        <source>Data Error!</source>
        <translation>Data Error!</translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation>Save Data</translation>
    </message>
    <message>
        <source>Data saved！</source>
        <translation>Data saved！</translation>
    </message>
    <message>
        <source>Data Error！</source>
        <translation>Data Error！</translation>
    </message>
    <message>
        <source>FIR Filter Type</source>
        <translation>FIR Filter Type</translation>
    </message>
    <message>
        <source>Import FIR File</source>
        <translation>Import FIR File</translation>
    </message>
    <message>
        <source>Export FIR File</source>
        <translation>Export FIR File</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Starting Frequency</source>
        <translation>Starting Frequency</translation>
    </message>
    <message>
        <source>Cutoff Frequency</source>
        <translation>Cutoff Frequency</translation>
    </message>
    <message>
        <source>Freq(Hz)</source>
        <translation>Freq(Hz)</translation>
    </message>
    <message>
        <source>Atten[dB]</source>
        <translation>Atten[dB]</translation>
    </message>
    <message>
        <source>Att [dB]</source>
        <translation>Att [dB]</translation>
    </message>
    <message>
        <source>Window Type</source>
        <translation>Window Type</translation>
    </message>
    <message>
        <source>Num.Taps</source>
        <translation>Num.Taps</translation>
    </message>
    <message>
        <source>请先选中模式！</source>
        <translation>Please select the mode first!</translation>
    </message>
    <message>
        <source>设备未连接，预设未保存！</source>
        <translation>No device is connected: the preset was not stored!</translation>
    </message>
    <message>
        <source>模式保存成功！</source>
        <translation>Pattern saved successfully!</translation>
    </message>
    <message>
        <source>Store To Device</source>
        <translation>Store To Device</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>Preset Name:</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Select Preset</source>
        <translation>Select Preset</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>请输入密码!</source>
        <translation>Please enter password!</translation>
    </message>
    <message>
        <source>密码错误!</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>System Password</source>
        <translation>System Password</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>设置文件无法写入，密码设置未保存!</source>
        <translation>The settings file could not be written: the password setting was not saved!</translation>
    </message>
    <message>
        <source>请输入正确的密码!</source>
        <translation>Please enter the correct password!</translation>
    </message>
    <message>
        <source>请设置初始密码，并确认密码!</source>
        <translation>Please set the initial password and confirm the password!</translation>
    </message>
    <message>
        <source>程序锁定!</source>
        <translation>program lock!</translation>
    </message>
    <message>
        <source>请先解锁,在尝试修改密码!</source>
        <translation>Please unlock before trying to change the password!</translation>
    </message>
    <message>
        <source>请输入旧密码!</source>
        <translation>Please enter old password!</translation>
    </message>
    <message>
        <source>请输入新密码!</source>
        <translation>Please enter a new password!</translation>
    </message>
    <message>
        <source>请再输入一次新密码!</source>
        <translation>Please enter a new password again!</translation>
    </message>
    <message>
        <source>两次输入的新密码不一致!</source>
        <translation>The new passwords entered twice do not match!</translation>
    </message>
    <message>
        <source>旧密码错误!</source>
        <translation>Old password error!</translation>
    </message>
    <message>
        <source>密码设置成功!</source>
        <translation>Password set successfully!</translation>
    </message>
    <message>
        <source>Password Setting</source>
        <translation>Password Setting</translation>
    </message>
    <message>
        <source>Password On</source>
        <translation>Password On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirm Password</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Password Change</source>
        <translation>Password Change</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>Confirm New Password</source>
        <translation>Confirm New Password</translation>
    </message>
    <message>
        <source>Device Id:</source>
        <translation>Device Id:</translation>
    </message>
    <message>
        <source>Ip Address:</source>
        <translation>Ip Address:</translation>
    </message>
    <message>
        <source>Cut Above</source>
        <translation>Cut Above</translation>
    </message>
    <message>
        <source>Cut Below</source>
        <translation>Cut Below</translation>
    </message>
    <message>
        <source>Boost Above</source>
        <translation>Boost Above</translation>
    </message>
    <message>
        <source>Boost Below</source>
        <translation>Boost Below</translation>
    </message>
    <message>
        <source>启动模式</source>
        <translation>Start Mode</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>最大效果</source>
        <translation>Max Effect</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>滤波器类型</source>
        <translation>Filter types</translation>
    </message>
    <message>
        <source>阀值</source>
        <translation>Thresh</translation>
    </message>
    <message>
        <source>OUTPUT Garphics EQ</source>
        <translation>OUTPUT Graphics EQ</translation>
    </message>
    <message>
        <source>INPUT Garphics EQ</source>
        <translation>INPUT Graphics EQ</translation>
    </message>
    <message>
        <source>EQ BYPASS</source>
        <translation>EQ BYPASS</translation>
    </message>
    <message>
        <source>EQ RESET</source>
        <translation>EQ RESET</translation>
    </message>
    <message>
        <source>Select Freq：</source>
        <translation>Select Freq：</translation>
    </message>
    <message>
        <source>Gain：</source>
        <translation>Gain：</translation>
    </message>
    <message>
        <source>Groups：</source>
        <translation>Groups：</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>设置文件无法写入，语言设置未保存!</source>
        <translation>The settings file could not be written: the language setting was not saved!</translation>
    </message>
    <message>
        <source>设置文件无法写入，地址未保存!</source>
        <translation>The settings file could not be written: the address was not saved!</translation>
    </message>
    <message>
        <source>设备未连接，设备ID未设置！</source>
        <translation>No device is connected: the device ID was not set!</translation>
    </message>
    <message>
        <source>设备未连接，预设未调取！</source>
        <translation>No device is connected: the preset was not recalled!</translation>
    </message>
    <message>
        <source>设备未连接，通道未复制！</source>
        <translation>No device is connected: the channel was not copied!</translation>
    </message>
    <message>
        <source>设备未连接，FIR未写入！</source>
        <translation>No device is connected: the FIR filter was not written!</translation>
    </message>
    <message>
        <source>通道已复制，但外部滤波器的系数未复制：软件中没有这些系数！</source>
        <translation>The channel was copied, but not its external filter&apos;s coefficients: the console does not hold them!</translation>
    </message>
</context>
<context>
    <name>SettingView</name>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Password Setting</source>
        <translation>Password Setting</translation>
    </message>
    <message>
        <source>Password On</source>
        <translation>Password On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirm Password</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Password Change</source>
        <translation>Password Change</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>Confirm New Password</source>
        <translation>Confirm New Password</translation>
    </message>
    <message>
        <source>Device Id:</source>
        <translation>Device Id:</translation>
    </message>
    <message>
        <source>Ip Address:</source>
        <translation>Ip Address:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SignalGenView</name>
    <message>
        <source>Signal Generator</source>
        <translation>Signal Generator</translation>
    </message>
    <message>
        <source>Signal Type</source>
        <translation>Signal Type</translation>
    </message>
    <message>
        <source>Sine</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Sweep</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>Frequency(Hz):</source>
        <translation>Frequency(Hz):</translation>
    </message>
    <message>
        <source>Sweep Time:</source>
        <translation>Sweep Time:</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Output Level:</source>
        <translation>Output Level:</translation>
    </message>
    <message>
        <source>Analog Output Channel:</source>
        <translation>Analog Output Channel:</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Output 1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Output 2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Output 3</source>
        <translation>Output 3</translation>
    </message>
    <message>
        <source>Output 4</source>
        <translation>Output 4</translation>
    </message>
    <message>
        <source>Output 5</source>
        <translation>Output 5</translation>
    </message>
    <message>
        <source>Output 6</source>
        <translation>Output 6</translation>
    </message>
    <message>
        <source>Output 7</source>
        <translation>Output 7</translation>
    </message>
    <message>
        <source>Output 8</source>
        <translation>Output 8</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>StoreView</name>
    <message>
        <source>Store To Device</source>
        <translation>Store To Device</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>Preset Name:</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UserPresetView</name>
    <message>
        <source>Select Preset</source>
        <translation>Select Preset</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>Preset Name:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
</context>
</TS>
